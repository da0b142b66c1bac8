#include "tests/hardening/live_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

// 'S' while the process sleeps (in a read of the pipe once it has taken every key).
char ProcessState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? '?' : text[close + 2];
}

}  // namespace

LiveRun::LiveRun(const std::string& program, const fs::path& drive_c) {
    std::string pattern = (fs::temp_directory_path() / "campo-live-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    work_ = pattern;
    int keys[2];
    if (pipe(keys) != 0) throw std::runtime_error("pipe failed");
    fs::path binary = testing_support::BuildDir() / "bin" / program;
    child_ = fork();
    if (child_ == 0) {
        int err = open((work_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null_out = open("/dev/null", O_WRONLY);
        dup2(keys[0], STDIN_FILENO);
        dup2(null_out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(keys[0]);
        close(keys[1]);
        setenv("CAMPO_DISPLAY", "headless", 1);
        setenv("CAMPO_CAPTURE", capture_dir().c_str(), 1);
        setenv("CAMPO_DRIVE_C", drive_c.c_str(), 1);
        setenv("CAMPO_DRIVE_A", (work_ / "drive-a").c_str(), 1);
        setenv("CAMPO_DRIVE_B", (work_ / "drive-b").c_str(), 1);
        setenv("HOME", work_.c_str(), 1);
        setenv("CAMPO_CLOCK", "1999-12-25T10:30:00", 1);
        execl(binary.c_str(), binary.c_str(), nullptr);
        _exit(127);
    }
    close(keys[0]);
    keys_fd_ = keys[1];
    WaitUntilIdle();
}

LiveRun::~LiveRun() {
    if (keys_fd_ >= 0) close(keys_fd_);
    if (child_ > 0 && !ended_) {
        kill(child_, SIGKILL);
        waitpid(child_, nullptr, 0);
    }
}

void LiveRun::Type(const std::string& keys) {
    for (size_t done = 0; done < keys.size();) {
        ssize_t put = write(keys_fd_, keys.data() + done, keys.size() - done);
        if (put <= 0) throw std::runtime_error("the program no longer reads its keys");
        done += size_t(put);
    }
    WaitUntilIdle();
}

// Every key taken, and the program asleep for a while: it waits in its next read.
void LiveRun::WaitUntilIdle() {
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int quiet_checks = 0;
    while (quiet_checks < 3 && std::chrono::steady_clock::now() < give_up) {
        int unread = 0;
        ioctl(keys_fd_, FIONREAD, &unread);
        bool idle = unread == 0 && ProcessState(child_) == 'S';
        quiet_checks = idle ? quiet_checks + 1 : 0;
        if (waitpid(child_, &status_, WNOHANG) == child_) {
            ended_ = true;  // it ended before waiting for more
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

int LiveRun::Finish() {
    close(keys_fd_);
    keys_fd_ = -1;
    int status = status_;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ended_ && waitpid(child_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(child_, SIGKILL);
            waitpid(child_, &status, 0);
            child_ = -1;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    child_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string LiveRun::StderrText() const {
    std::ifstream in(work_ / "stderr");
    return {std::istreambuf_iterator<char>(in), {}};
}
