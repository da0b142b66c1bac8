// Ctrl+C typed in a real terminal (a tmux pane) while campo-dos works on a long copy and a long
// type: the command stops at once, the prompt comes back under "^C", and what was copied is
// whole, with nothing begun after the break.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <iostream>
#include <regex>
#include <thread>

#include "tests/support/long_work.h"
#include "tests/terminal/suite_in_tmux.h"

namespace {

using terminal_test::JoinLines;
using terminal_test::SuiteInTmux;
using terminal_test::TmuxSession;
using testing_support::LongWork;
namespace fs = std::filesystem;

// Far below the seconds either command takes to run to its end, far above what tmux's own
// round trips add to the program's answer.
constexpr double kAtOnceSeconds = 0.5;

// The prompt is back after a break: the last line shown is the bare prompt, and the command's
// text above it (past the blank line the prompt leaves) ends with ^C.
bool PromptBackAfterBreak(const std::vector<std::string>& lines) {
    std::vector<std::string> shown;
    for (const std::string& line : lines)
        if (!line.empty()) shown.push_back(line);
    if (shown.size() < 2 || shown.back() != "C:\\>") return false;
    const std::string& above = shown[shown.size() - 2];
    return above.ends_with("^C") && above != "C:\\>^C";  // not a break that waited for the prompt
}

// Polls more often than the session's own waits: the copy's listing scrolls by fast.
bool WaitUntil(const std::function<bool()>& condition, double seconds = 10) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < give_up) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

bool Shows(SuiteInTmux& suite, const std::string& text) {
    for (const std::string& line : suite.tmux().Screen())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// Sends Ctrl+C and gives back the seconds until the pane shows the prompt, or a negative
// number when it didn't come within five seconds.
double StopAndTime(SuiteInTmux& suite) {
    const auto pressed = std::chrono::steady_clock::now();
    suite.tmux().Keys({"C-c"});
    const auto give_up = pressed + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < give_up) {
        if (PromptBackAfterBreak(suite.tmux().Screen()))
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed)
                .count();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
}

// The number of the last file the copy's listing shows, or -1.
int LastFileListed(const std::vector<std::string>& lines) {
    static const std::regex listed(R"(^D:\\MUCHOS\\F(\d{5})\.DAT$)");
    int last = -1;
    for (const std::string& line : lines) {
        std::smatch match;
        if (std::regex_match(line, match, listed)) last = std::max(last, std::stoi(match[1]));
    }
    return last;
}

TEST(CtrlCInTmux, StopsALongCopyAndALongTypeAtOnce) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    terminal_test::keep_files_afterwards = [] { return ::testing::Test::HasFailure(); };
    const fs::path folder =
        fs::temp_directory_path() / ("campo-ctrl-c-" + std::to_string(getpid()));
    fs::remove_all(folder);
    const LongWork work = testing_support::MakeLongWork(folder);
    {
        SuiteInTmux suite(
            "campo-dos", 80, 25,
            {{"CAMPO_DRIVE_D", work.drive_d.string()}, {"CAMPO_DRIVE_E", work.drive_e.string()}});
        ASSERT_TRUE(suite.WaitForText("C:\\>")) << JoinLines(suite.tmux().Screen());

        suite.tmux().Type(LongWork::kCopyLine);
        suite.tmux().Keys({"Enter"});
        // Ctrl+C once a few files are there and the listing shows on the terminal.
        ASSERT_TRUE(WaitUntil([&] {
            return testing_support::InspectCopy(work).whole_files >= 20 &&
                   Shows(suite, "D:\\MUCHOS\\F");
        })) << JoinLines(suite.tmux().Screen());
        const double copy_stop = StopAndTime(suite);
        const std::vector<std::string> after_copy = suite.tmux().Screen();
        std::cout << "copy: the prompt was back " << copy_stop * 1000 << " ms after Ctrl+C\n";
        EXPECT_GE(copy_stop, 0) << JoinLines(after_copy);
        EXPECT_LT(copy_stop, kAtOnceSeconds);
        testing_support::CopyOutcome copied = testing_support::InspectCopy(work);
        EXPECT_EQ(copied.other_entries, 0) << "a half copy or a temporary file was left";
        EXPECT_GT(copied.whole_files, 0);
        EXPECT_LT(copied.whole_files, LongWork::kFiles / 2);
        // The file listed last was either copied whole or stopped and removed; none after it.
        const int listed = LastFileListed(after_copy);
        EXPECT_TRUE(listed == copied.whole_files - 1 || listed == copied.whole_files)
            << "listed up to F" << listed << ", " << copied.whole_files << " copied\n"
            << JoinLines(after_copy);

        suite.tmux().Type(LongWork::kTypeLine);
        suite.tmux().Keys({"Enter"});
        ASSERT_TRUE(WaitUntil([&] { return Shows(suite, "linea "); }))
            << JoinLines(suite.tmux().Screen());
        const double type_stop = StopAndTime(suite);
        const std::vector<std::string> after_type = suite.tmux().Screen();
        std::cout << "type: the prompt was back " << type_stop * 1000 << " ms after Ctrl+C\n";
        EXPECT_GE(type_stop, 0) << JoinLines(after_type);
        EXPECT_LT(type_stop, kAtOnceSeconds);
        const int last_line = testing_support::LastTextLineShown(after_type);
        EXPECT_GE(last_line, 0) << JoinLines(after_type);
        EXPECT_LT(last_line, LongWork::kTextLines / 2) << JoinLines(after_type);

        // The break was the command's: the prompt takes the next line as usual.
        suite.tmux().Type("exit");
        suite.tmux().Keys({"Enter"});
        ASSERT_TRUE(suite.WaitForEnd()) << JoinLines(suite.tmux().Screen());
        EXPECT_EQ(suite.ExitStatus(), 0);
    }
    if (!::testing::Test::HasFailure()) fs::remove_all(folder);
}

}  // namespace
