#include "tests/terminal/tmux_session.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/exec_program.h"

namespace terminal_test {

namespace fs = std::filesystem;

std::string RunCommand(const std::vector<std::string>& arguments, int* status, bool quiet) {
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (quiet) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
        }
        close(out[0]);
        close(out[1]);
        testing_support::ExecOrExit(arguments);
    }
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
    close(out[0]);
    int wait_status = 0;
    waitpid(child, &wait_status, 0);
    if (status) *status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return text;
}

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string TrimRight(std::string line) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    return line;
}

bool TmuxSession::Available() {
    int status = -1;
    RunCommand({"tmux", "-V"}, &status, true);
    return status == 0;
}

TmuxSession::TmuxSession(int columns, int rows) : columns_(columns), rows_(rows) {
    std::string pattern = (fs::temp_directory_path() / "campo-tmux-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folder_ = pattern;
    socket_ = folder_ / "socket";
}

TmuxSession::~TmuxSession() { Stop(); }

void TmuxSession::Stop() {
    RunCommand({"tmux", "-S", socket_.string(), "kill-server"}, nullptr, true);
}

std::string TmuxSession::Tmux(std::vector<std::string> arguments, int* status) {
    arguments.insert(arguments.begin(), {"tmux", "-S", socket_.string(), "-f", "/dev/null"});
    return RunCommand(arguments, status);
}

void TmuxSession::Start(const std::string& shell_command) {
    int status = -1;
    Tmux({"new-session", "-d", "-s", "t", "-x", std::to_string(columns_), "-y",
          std::to_string(rows_), "sh", "-c", shell_command},
         &status);
    if (status != 0) throw std::runtime_error("tmux new-session failed");
}

void TmuxSession::Keys(const std::vector<std::string>& keys) {
    std::vector<std::string> arguments = {"send-keys", "-t", "t"};
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    Tmux(arguments);
}

void TmuxSession::Type(const std::string& text) { Tmux({"send-keys", "-t", "t", "-l", text}); }

void TmuxSession::Paste(const std::string& text) {
    Tmux({"set-buffer", "-b", "test", text});
    Tmux({"paste-buffer", "-p", "-d", "-b", "test", "-t", "t"});
}

void TmuxSession::Resize(int columns, int rows) {
    Tmux({"resize-window", "-t", "t", "-x", std::to_string(columns), "-y", std::to_string(rows)});
}

std::vector<std::string> TmuxSession::Screen(bool escapes) {
    std::vector<std::string> arguments = {"capture-pane", "-p", "-t", "t"};
    if (escapes) arguments.push_back("-e");
    std::istringstream text(Tmux(arguments));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(TrimRight(line));
    return lines;
}

bool TmuxSession::AttachClient(const std::string& term, const std::string& features) {
    // The pane keeps its size whatever the client's pseudo-terminal has.
    Tmux({"set", "-g", "window-size", "manual"});
    if (!features.empty()) Tmux({"set", "-as", "terminal-features", "," + term + ":" + features});
    const std::string attach = "tmux -S " + ShellQuote(socket_.string()) + " attach -t t";
    RunCommand({"sh", "-c",
                "TERM=" + ShellQuote(term) + " script -qfc " + ShellQuote(attach) +
                    " /dev/null </dev/null >/dev/null 2>&1 &"});
    return WaitFor([&] { return Display("#{session_attached}") == "1"; }, 5);
}

std::string TmuxSession::Display(const std::string& format) {
    std::string text = Tmux({"display-message", "-p", "-t", "t", format});
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

bool TmuxSession::WaitFor(const std::function<bool()>& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    return condition();
}

}  // namespace terminal_test
