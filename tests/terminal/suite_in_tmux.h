#pragma once
// A program of the suite running in a tmux pane on the terminal backend, with a fresh drive C
// and a capture folder, in a shell that notes the terminal modes before and after and the
// program's exit status.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"
#include "tests/terminal/tmux_session.h"

namespace terminal_test {

class SuiteInTmux {
public:
    // Prints this line before the program starts, to see that the screen comes back after.
    static constexpr const char* kLineBefore = "antes del programa";

    // `program` names one of build/bin, a path below the build folder ("tests/…"), or an
    // absolute path.
    SuiteInTmux(const std::string& program, int columns = 80, int rows = 25,
                const std::map<std::string, std::string>& environment = {});

    // Removes the session's folder and the drive copy, unless `keep_files_afterwards` says to
    // keep them for a look (after a failure).
    ~SuiteInTmux();
    SuiteInTmux(const SuiteInTmux&) = delete;
    SuiteInTmux& operator=(const SuiteInTmux&) = delete;

    TmuxSession& tmux() { return tmux_; }

    // The text of the latest snapshot in the capture, without trailing blanks, or nothing.
    std::optional<std::vector<std::string>> LatestSnapshot() const;
    // Waits until the pane shows the latest snapshot; false after 10 s.
    bool WaitUntilPaneShowsCapture();
    // Waits until the pane has a line containing `text`.
    bool WaitForText(const std::string& text, double seconds = 10);

    // The exit status once the program has ended.
    std::optional<int> ExitStatus() const;
    bool WaitForEnd(double seconds = 10);
    pid_t ProgramPid() const;  // 0 until it started
    // The terminal modes (stty -g) before the program and after it ended.
    std::string ModesBefore() const;
    std::string ModesAfter() const;

private:
    std::optional<testing_support::Snapshot> LatestSnapshotFile() const;
    std::string Read(const std::string& name) const;
    TmuxSession tmux_;
    std::filesystem::path capture_;
    std::filesystem::path drive_c_;
};

// Set by tests: whether to keep the files of a run once it is over.
extern bool (*keep_files_afterwards)();

// Lines as one text, for messages of failed expectations.
std::string JoinLines(const std::vector<std::string>& lines);

}  // namespace terminal_test
