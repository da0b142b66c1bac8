#pragma once
// A program of the suite running headless whose keys are typed while it runs, so that a test
// can change the host under it between two keys: the key script comes through a pipe, and a
// test waits until the program has taken every key typed and waits for the next.

#include <sys/types.h>

#include <filesystem>
#include <string>

class LiveRun {
public:
    LiveRun(const std::string& program, const std::filesystem::path& drive_c);
    ~LiveRun();
    LiveRun(const LiveRun&) = delete;
    LiveRun& operator=(const LiveRun&) = delete;

    // Types the keys (key-script text) and returns once the program waits for more.
    void Type(const std::string& keys);
    // Ends the key script and waits for the program to end; its exit status, or -1 after a hang.
    int Finish();

    std::filesystem::path capture_dir() const { return work_ / "capture"; }
    std::string StderrText() const;

private:
    void WaitUntilIdle();
    std::filesystem::path work_;
    pid_t child_ = -1;
    int keys_fd_ = -1;
    bool ended_ = false;
    int status_ = 0;
};
