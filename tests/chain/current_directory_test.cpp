// The current directory of every drive is the machine's, as the DOS clock is: it survives a
// chain, so that a program path relative to it resolves in the started program as it did in
// the one that chained.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;

std::vector<std::string> Chains(const RunResult& run) {
    std::vector<std::string> chains;
    for (const auto& event : run.EventsNamed("CHAIN"))
        chains.push_back(event.program + " " + event.args);
    return chains;
}

bool ScreenShows(const testing_support::Snapshot& shot, const std::string& text) {
    for (const std::string& line : shot.text)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// An empty installation folder: the program files are found below the current directory, which
// the full shell's cd set before EXIT and Escape went back to the main menu.
TEST(CurrentDirectoryAcrossChains, AnEmptyInstallationFolderFindsTheProgramsAfterCd) {
    const fs::path drive_c = testing_support::CopyReadyDriveC();
    std::ofstream(drive_c / "CAMPO.INI", std::ios::binary) << "\r\n";
    testing_support::RunOptions options;
    options.program = "etapa0";
    options.drive_c = drive_c;
    options.key_script = "5cd \\campo\nexit\n{ESC}x0";
    RunResult run = testing_support::RunHeadless(options);
    EXPECT_TRUE(run.EventsNamed("ERROR").empty()) << run.stderr_text;
    const std::vector<std::string> expected = {"etapa0 datos\\etapa\\etapa-1.exe",
                                               "etapa-1 datos\\etapa\\etapa0.exe"};
    EXPECT_EQ(Chains(run), expected);
    ASSERT_FALSE(run.events.empty());
    EXPECT_EQ(run.EventsNamed("START").back().program, "etapa0");
    EXPECT_TRUE(ScreenShows(run.LastSnapshot(), "5.- Shell completo de MS-DOS."));
}

// Each drive keeps its own directory, and the current drive stays current: the full shell of
// the next etapa0 (two chains later) prompts where the first one was left.
TEST(CurrentDirectoryAcrossChains, TheNextFullShellPromptsWhereTheLastOneWasLeft) {
    const struct {
        const char* lines;   // typed at the first full shell before EXIT
        const char* prompt;  // the prompt of the full shell after Escape, x and 0
    } cases[] = {
        {"cd \\campo\\datos\n", "C:\\CAMPO\\DATOS>"},
        {"cd campo\ncd datos\\etapa\ncd ..\n", "C:\\CAMPO\\DATOS>"},
        {"md \\obras\ncd \\obras\n", "C:\\OBRAS>"},
        {"a:\nmd x\ncd x\nc:\ncd campo\na:\n", "A:\\X>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        testing_support::RunOptions options;
        options.program = "etapa0";
        options.key_script = std::string("5") + c.lines + "exit\n{ESC}x05";
        RunResult run = testing_support::RunHeadless(options);
        EXPECT_TRUE(run.EventsNamed("ERROR").empty()) << run.stderr_text;
        EXPECT_EQ(run.EventsNamed("CHAIN").size(), 2u);
        ASSERT_FALSE(run.snapshots.empty());
        EXPECT_TRUE(ScreenShows(run.LastSnapshot(), c.prompt)) << run.LastSnapshot().text[4];
    }
}

}  // namespace
