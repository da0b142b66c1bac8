// Drive C's folder removed on the host while etapa0's full shell waits at its prompt: every
// command answers with a message, nothing is made where the drive was, and leaving the shell
// ends the program through the error report, since the installation file went with the drive.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/hardening/live_run.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> EventLines(const fs::path& capture) {
    std::ifstream in(capture / "events.log");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(RemovedDrive, TheFullShellAnswersAndTheModuleEndsWithTheErrorReport) {
    fs::path drive_c = testing_support::CopyReadyDriveC();
    LiveRun run("etapa0", drive_c);
    run.Type("5");  // the full shell, at its prompt
    run.Type("dir\n");
    fs::remove_all(drive_c);
    for (const char* line : {"dir\n", "cd \\\n", "md NUEVA\n", "copy CAMPO.INI COPIA.INI\n",
                             "type CAMPO.INI\n", "edit x.txt\n"})
        run.Type(line);
    run.Type("exit\n");
    int status = run.Finish();

    EXPECT_EQ(status, 1) << run.StderrText();
    EXPECT_FALSE(fs::exists(drive_c)) << "nothing is made where the drive was";
    std::vector<std::string> events = EventLines(run.capture_dir());
    ASSERT_FALSE(events.empty());
    bool reported = false;
    for (const std::string& event : events)
        reported = reported || event.starts_with("etapa0 ERROR ");
    EXPECT_TRUE(reported);
    EXPECT_EQ(events.back(), "etapa0 END 1");
    // The shell's own answers are on the snapshots taken at its prompt.
    std::string screens;
    for (const auto& entry : fs::directory_iterator(run.capture_dir()))
        if (entry.path().extension() == ".txt") {
            std::ifstream in(entry.path());
            screens.append(std::istreambuf_iterator<char>(in), {});
        }
    EXPECT_NE(screens.find("La unidad no está lista"), std::string::npos);
}

}  // namespace
