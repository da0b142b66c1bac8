// The window backend as a module: only a program shown in a window maps SDL2 and the desktop
// libraries it pulls in.

#include "console/backend_module.h"
#include "console/backends/window/window_backend.h"

CAMPO_BACKEND_MODULE_ENTRY(console::MakeWindowBackend)
