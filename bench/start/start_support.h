#pragma once
// What the start-up benchmarks share: the build's programs, a scratch copy of the ready drive C,
// starting a program with given standard streams and variables, and medians.

#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace start_bench {

inline std::filesystem::path BuildDir() {
    const char* dir = std::getenv("CAMPO_BUILD_DIR");
    return dir ? dir : CAMPO_BUILD_DIR;
}

// A copy of build/drive-c (DOS attributes included) in a scratch folder.
inline std::filesystem::path ScratchDriveC(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("campo-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::string copy =
        "cp -a '" + (BuildDir() / "drive-c").string() + "' '" + folder.string() + "'";
    if (std::system(copy.c_str()) != 0) return {};
    return folder;
}

// Starts `program` of build/bin with the given descriptors as standard input, output and error,
// and the current environment plus `variables` ("NAME=value").
inline pid_t Spawn(const std::string& program, int in, int out, int err,
                   const std::vector<std::string>& variables) {
    std::vector<std::string> environment = variables;
    for (char** variable = environ; *variable; ++variable) environment.push_back(*variable);
    std::vector<char*> envp;
    for (std::string& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string path = (BuildDir() / "bin" / program).string();
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t child = 0;
    int failed = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : child;
}

inline double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace start_bench
