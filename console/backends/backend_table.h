#pragma once
// The backends a program can show itself through, one row each. A new backend is a folder
// under console/backends/ (best built as a module, see backend_modules.h) and a row in
// backend_table.cpp.

#include <memory>
#include <span>
#include <string>

#include "console/backend.h"

namespace console {

// A backend started, or, when `backend` is null, why it can't start here.
struct BackendStart {
    std::unique_ptr<Backend> backend;
    std::string refusal;
};

struct BackendRow {
    const char* name;  // as CAMPO_DISPLAY spells it
    BackendStart (*start)();
    bool (*suits_here)();  // whether an unset CAMPO_DISPLAY tries it here
};

// In the order an unset CAMPO_DISPLAY tries them; the last one always starts.
std::span<const BackendRow> BackendTable();

}  // namespace console
