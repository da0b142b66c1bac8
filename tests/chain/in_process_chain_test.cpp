// The three programs linked into this test, run one after another in its process, against the
// same chain run by exec from build/bin: the same events and the same snapshots, byte for byte.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "common/program_main.h"
#include "console/backends/headless/headless_backend.h"
#include "drives/drive_map.h"
#include "menu/main_menu.h"
#include "presentation/presentation_sequence.h"
#include "shell/shell_module.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunResult;

constexpr SuiteProgram kPrograms[] = {
    {"campo", PresentationMain},
    {"etapa-1", MainMenuEntry},
    {"etapa0", StartShellModule},
};

std::string FileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The capture files of a run, by name: events.log, every snapshot's .txt and .png.
std::map<std::string, std::string> CaptureFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = FileBytes(entry.path());
    return files;
}

// The chain in this process, on drives of its own laid out as the exec run's are.
RunResult RunInProcess(const std::string& first, const std::string& keys) {
    const fs::path work = testing_support::TemporaryFolder("campo-in-process");
    const fs::path drive_c = testing_support::CopyReadyDriveC();
    setenv("CAMPO_CLOCK", "1999-12-25T10:30:00", 1);
    drives::DriveMap::Get() =
        drives::DriveMap({{'A', work / "drive-a"}, {'B', work / "drive-b"}, {'C', drive_c}});
    RunResult result;
    result.exit_status = RunProgramsInProcess(
        kPrograms, first, console::MakeHeadlessBackendWithScript(keys), work / "capture");
    testing_support::ReadCapture(work / "capture", result);
    return result;
}

struct ChainCase {
    const char* name;
    const char* first;
    const char* keys;
    std::vector<std::string> starts;  // the programs in the order they started
    const char* last_screen_shows;
};

bool ScreenShows(const testing_support::Snapshot& shot, const std::string& text) {
    for (const std::string& line : shot.text)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(InProcessChain, RunsTheSameChainAsExecWithTheSameCapture) {
    const ChainCase cases[] = {
        // The introduction skipped with F3, the title screen, option 0 into the shell module;
        // there the full shell's cd, EXIT, and Escape back to the main menu; and once more into
        // the full shell, which prompts in the directory the first one left.
        {"campo to etapa-1 to etapa0 to etapa-1",
         "campo",
         "{WAIT 1}{F3}x05cd \\campo\nexit\n{ESC}x05",
         {"campo", "etapa-1", "etapa0", "etapa-1", "etapa0"},
         "C:\\CAMPO>"},
        // The introduction played to its end; the clock set to just before midnight, and the
        // next day shown by the shell module after two more chains and some seconds.
        {"the whole introduction, then the clock",
         "campo",
         "{WAIT 30}xx0{WAIT 2}4123\n59\n50\n{WAIT 2}x{F3}\n{ESC}{WAIT 20}x0",
         {"campo", "etapa-1", "etapa0", "etapa-1", "etapa0"},
         "12-26-1999"},
    };
    for (const ChainCase& chain : cases) {
        SCOPED_TRACE(chain.name);
        testing_support::RunOptions options;
        options.program = chain.first;
        options.key_script = chain.keys;
        const RunResult by_exec = testing_support::RunHeadless(options);
        const RunResult in_process = RunInProcess(chain.first, chain.keys);

        std::vector<std::string> starts;
        for (const auto& event : by_exec.EventsNamed("START")) starts.push_back(event.program);
        EXPECT_EQ(starts, chain.starts) << by_exec.stderr_text;
        EXPECT_EQ(in_process.exit_status, by_exec.exit_status);
        ASSERT_FALSE(in_process.snapshots.empty());
        EXPECT_TRUE(ScreenShows(in_process.LastSnapshot(), chain.last_screen_shows));
        const auto exec_files = CaptureFiles(by_exec.capture_dir);
        const auto in_process_files = CaptureFiles(in_process.capture_dir);
        EXPECT_EQ(FileBytes(in_process.capture_dir / "events.log"),
                  FileBytes(by_exec.capture_dir / "events.log"));
        ASSERT_EQ(in_process_files.size(), exec_files.size());
        for (const auto& [name, bytes] : exec_files) {
            SCOPED_TRACE(name);
            auto found = in_process_files.find(name);
            ASSERT_NE(found, in_process_files.end());
            EXPECT_TRUE(found->second == bytes);
        }
    }
}

// A chain to a program the binary doesn't hold ends with the error report, as a missing
// program file does by exec, and leaves the host ready for the next run.
TEST(InProcessChain, AProgramNotLinkedInGetsTheErrorReport) {
    const SuiteProgram menu_only[] = {{"etapa-1", MainMenuEntry}};
    const fs::path work = testing_support::TemporaryFolder("campo-in-process");
    drives::DriveMap::Get() = drives::DriveMap({{'C', testing_support::CopyReadyDriveC()}});
    const int status = RunProgramsInProcess(
        menu_only, "etapa-1", console::MakeHeadlessBackendWithScript("x0"), work / "capture");
    EXPECT_EQ(status, 1);
    RunResult result;
    testing_support::ReadCapture(work / "capture", result);
    auto errors = result.EventsNamed("ERROR");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].args.find("falta el programa etapa0."), std::string::npos)
        << errors[0].args;
    EXPECT_TRUE(result.EventsNamed("CHAIN").empty());
}

}  // namespace
