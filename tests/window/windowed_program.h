#pragma once
// A program of the suite run in a window on a test's X display, with its capture folder, and
// what the test reads back: the capture's snapshots and pictures, the program's stderr, how it
// ended and how much processor time it took.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "tests/window/x_session.h"

namespace window_test {

class WindowedProgram {
public:
    // Starts `program` with CAMPO_DISPLAY=window on `display`, its current folder, capture and
    // drive C in `work`, and `environment` on top.
    WindowedProgram(const std::filesystem::path& program, const std::string& display,
                    const std::filesystem::path& work,
                    const std::map<std::string, std::string>& environment);
    WindowedProgram(const WindowedProgram&) = delete;
    WindowedProgram& operator=(const WindowedProgram&) = delete;
    ~WindowedProgram();  // stops it if it still runs

    // The exit status, or null if it hasn't ended by the timeout (it's then stopped).
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    bool HasExited();
    std::string Stderr() const;
    // A variable of the environment the running program image started with (what a chained
    // program was handed).
    std::optional<std::string> StartEnvironment(const std::string& name) const;
    // User plus system processor time so far, in clock ticks.
    long CpuTicks() const;

    const std::filesystem::path& capture_dir() const { return capture_dir_; }
    const std::filesystem::path& work_dir() const { return work_; }

private:
    pid_t pid_ = -1;
    std::optional<int> exit_status_;
    std::filesystem::path work_, capture_dir_, stderr_file_;
};

// The snapshots written so far, in order (their .txt files).
std::vector<std::filesystem::path> SnapshotFiles(const std::filesystem::path& capture_dir);
// Waits until a snapshot's text contains `text` (UTF-8); its .txt file, or empty at the timeout.
std::filesystem::path WaitForSnapshotWith(const std::filesystem::path& capture_dir,
                                          const std::string& text,
                                          std::chrono::milliseconds timeout);
std::string ReadText(const std::filesystem::path& file);
// Any PNG as RGB; an empty picture when it can't be read.
Picture ReadPng(const std::filesystem::path& file);

// How many frame-buffer pixels the window shows in another colour than `frame` has them.
// Each frame pixel is looked at in the middle of the window pixels that show it, with the
// picture placed in the window as the window backend places it.
int CountMismatches(const Picture& frame, const Picture& window);

std::filesystem::path MakeTempFolder(const std::string& stem);

}  // namespace window_test
