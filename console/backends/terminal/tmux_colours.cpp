#include "console/backends/terminal/tmux_colours.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

extern char** environ;

namespace console::terminal {

namespace {

// What `tmux display-message -p FORMAT` prints, read for at most half a second: a tmux that
// doesn't answer by then is taken as no answer, and the start of the program isn't held up.
std::string AskTmux(const char* format) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("tmux"), const_cast<char*>("display-message"),
                    const_cast<char*>("-p"), const_cast<char*>(format), nullptr};
    pid_t pid = -1;
    const bool started = posix_spawnp(&pid, "tmux", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string answer;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (started) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            give_up - std::chrono::steady_clock::now());
        pollfd ready{out[0], POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0) {
            kill(pid, SIGKILL);
            answer.clear();
            break;
        }
        char buffer[512];
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        answer.append(buffer, size_t(n));
    }
    close(out[0]);
    if (started) waitpid(pid, nullptr, 0);
    return answer;
}

}  // namespace

std::optional<bool> RgbInFeatureList(std::string_view features) {
    while (!features.empty() && (features.back() == '\n' || features.back() == ' '))
        features.remove_suffix(1);
    if (features.empty()) return std::nullopt;
    for (size_t start = 0; start <= features.size();) {
        size_t comma = features.find(',', start);
        if (comma == std::string_view::npos) comma = features.size();
        if (features.substr(start, comma - start) == "RGB") return true;
        start = comma + 1;
    }
    return false;
}

std::optional<bool> TmuxClientHasRgb() {
    if (std::getenv("TMUX") == nullptr) return std::nullopt;
    return RgbInFeatureList(AskTmux("#{client_termfeatures}"));
}

}  // namespace console::terminal
