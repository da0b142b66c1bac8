#pragma once
// What the dos/ benchmarks share: a terminal that keeps nothing, a scratch folder, timing, and
// running a host tool for comparison.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "dos/terminal.h"

extern char** environ;

namespace bench {

class NullTerminal final : public dos::Terminal {
public:
    void Write(std::string_view text) override { bytes += text.size(); }
    KeyPress ReadKey() override { return KeyPress::Character('s'); }  // yes to any question
    std::string ReadLine() override { return {}; }
    bool TakeBreakRequest() override { return false; }
    int Rows() const override { return 25; }
    int Columns() const override { return 80; }
    void ClearScreen() override {}
    void EraseCurrentLine() override {}
    size_t bytes = 0;
};

inline std::filesystem::path ScratchFolder(const std::string& name) {
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("campo-bench-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The best of `rounds` runs, in seconds.
inline double BestTime(int rounds, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < rounds; ++i) {
        auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Runs a host tool with its output thrown away; false when it couldn't run or failed.
inline bool RunTool(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
