#include "console/backends/backend_modules.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

#include "console/backend_module.h"
#include "drives/program_folder.h"

namespace console {

std::filesystem::path BackendModulePath(std::string_view name) {
    return drives::RunningProgramFolder() / CAMPO_MODULE_DIR_FROM_PROGRAM /
           ("campo-" + std::string(name) + ".so");
}

BackendStart StartBackendModule(std::string_view name, std::string_view cannot_start_here) {
    std::filesystem::path path = BackendModulePath(name);
    const std::string shown = path.lexically_normal().string();
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return {nullptr,
                "no se encuentra el módulo " + shown + " (¿se compiló o se instaló sin él?)"};
    // Never closed: the backend's code must outlive the backend, which lives to the end.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) return {nullptr, "no se puede cargar el módulo " + shown + ": " + dlerror()};
    auto entry = reinterpret_cast<BackendModuleEntry>(dlsym(module, kBackendModuleEntry));
    if (!entry)
        return {nullptr, "el módulo " + shown + " no tiene la entrada " + kBackendModuleEntry};
    std::unique_ptr<Backend> backend(entry());
    if (!backend) return {nullptr, std::string(cannot_start_here)};
    return {std::move(backend), {}};
}

}  // namespace console
