#pragma once
// Backends built as modules (console/backend_module.h), found from the program's own folder:
// campo-<name>.so in the module folder the build and the installation put beside bin/.

#include <filesystem>
#include <string_view>

#include "console/backends/backend_table.h"

namespace console {

std::filesystem::path BackendModulePath(std::string_view name);

// Loads the module and starts its backend. `cannot_start_here` is the refusal when the module
// is there but its backend can't start (no display, no terminal).
BackendStart StartBackendModule(std::string_view name, std::string_view cannot_start_here);

}  // namespace console
