#pragma once
// A backend built as a module, loaded at run time only when it is chosen, so that a program
// maps its libraries (SDL2, terminfo) only where it uses them. The module exports one C
// function that starts the backend and returns it, or null where it can't start here.

#include "console/backend.h"

namespace console {

inline constexpr const char kBackendModuleEntry[] = "campo_open_backend";
using BackendModuleEntry = Backend* (*)();

}  // namespace console

// Defines the module's entry from a factory returning std::unique_ptr<console::Backend>. The
// caller owns what it returns; modules are never unloaded, so its code stays mapped.
#define CAMPO_BACKEND_MODULE_ENTRY(factory)                                                    \
    extern "C" __attribute__((visibility("default"))) console::Backend* campo_open_backend() { \
        return factory().release();                                                            \
    }
