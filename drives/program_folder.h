#pragma once
// Where the running program stands, which the suite finds its other programs, its modules and
// the template of drive C from.

#include <filesystem>
#include <system_error>

namespace drives {

// The folder of the running program, links resolved; empty when it can't be told.
inline std::filesystem::path RunningProgramFolder() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

}  // namespace drives
