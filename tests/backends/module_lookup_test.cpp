// The window backend is a module the programs find from their own folder and load only when a
// window is asked for: a program copied without it still runs headless and in a terminal,
// asking for a window then says what is missing, and no headless or terminal run maps SDL2.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/headless_run.h"
#include "tests/terminal/suite_in_tmux.h"

namespace {

namespace fs = std::filesystem;
using terminal_test::JoinLines;
using terminal_test::SuiteInTmux;
using terminal_test::TmuxSession;

fs::path BuiltModule() {
    return testing_support::BuildDir() / "bin" / CAMPO_MODULE_DIR_FROM_PROGRAM / "campo-window.so";
}

std::string MapsOf(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str();
}

enum class ModuleCopy { None, Real, Damaged };

// A folder laid out as an installation: bin/etapa-1, and the window module where the program
// looks for it, if any.
class CopiedPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "campo-copy-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "bin");
        fs::copy_file(testing_support::BuildDir() / "bin" / "etapa-1", Program());
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root_);
    }

    fs::path Program() const { return root_ / "bin" / "etapa-1"; }
    fs::path ModulePath() const {
        return (root_ / "bin" / CAMPO_MODULE_DIR_FROM_PROGRAM / "campo-window.so")
            .lexically_normal();
    }
    void PlaceModule(ModuleCopy copy) {
        if (copy == ModuleCopy::None) return;
        fs::create_directories(ModulePath().parent_path());
        if (copy == ModuleCopy::Real) fs::copy_file(BuiltModule(), ModulePath());
        if (copy == ModuleCopy::Damaged) std::ofstream(ModulePath()) << "not a shared object\n";
    }

    fs::path root_;
};

TEST_F(CopiedPrograms, WithoutTheModuleAHeadlessRunStillWorks) {
    testing_support::RunResult run = testing_support::RunHeadless(
        {.program = Program().string(), .key_script = "\n", .drive_c = {}, .environment = {}});
    EXPECT_EQ(run.exit_status, 3) << run.stderr_text;
    EXPECT_EQ(run.stderr_text, "");
    ASSERT_GE(run.snapshots.size(), 2u);
    EXPECT_NE(JoinLines(run.LastSnapshot().text).find("Menú principal"), std::string::npos);
}

TEST_F(CopiedPrograms, WithoutTheModuleATerminalRunStillWorks) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    SuiteInTmux suite(Program().string());
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar")) << JoinLines(suite.tmux().Screen());
    suite.tmux().Keys({"Enter"});
    EXPECT_TRUE(suite.WaitForText("Menú principal")) << JoinLines(suite.tmux().Screen());
}

struct WindowCase {
    ModuleCopy module;
    std::string message;  // how the refusal begins, after "CAMPO_DISPLAY: "; @ is the module
};

class AskingForAWindow : public CopiedPrograms, public ::testing::WithParamInterface<WindowCase> {};

// No X display either (and SDL kept to X11, lest it find another way to show a window), so that
// even a module that loads can't open its window here.
TEST_P(AskingForAWindow, SaysWhatIsMissing) {
    if (GetParam().module == ModuleCopy::Real && !fs::exists(BuiltModule()))
        GTEST_SKIP() << "built without the window backend";
    PlaceModule(GetParam().module);
    testing_support::RunResult run = testing_support::RunHeadless(
        {.program = Program().string(),
         .key_script = "",
         .drive_c = {},
         .environment = {
             {"CAMPO_DISPLAY", "window"}, {"DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}}});
    std::string expected = "CAMPO_DISPLAY: " + GetParam().message;
    if (size_t at = expected.find('@'); at != std::string::npos)
        expected.replace(at, 1, ModulePath().string());
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_text.substr(0, expected.size()), expected) << run.stderr_text;
    EXPECT_EQ(run.stderr_text.back(), '\n');
    EXPECT_TRUE(run.events.empty());  // refused before the program started
}

INSTANTIATE_TEST_SUITE_P(
    Modules, AskingForAWindow,
    ::testing::Values(
        WindowCase{ModuleCopy::None,
                   "no se encuentra el módulo @ (¿se compiló o se instaló sin él?)\n"},
        WindowCase{ModuleCopy::Damaged, "no se puede cargar el módulo @: "},
        WindowCase{ModuleCopy::Real, "no se puede abrir una ventana aquí (¿falta DISPLAY?)\n"}));

// An empty DISPLAY, with SDL free to choose its driver, is refused as no display at all rather
// than opening a window nobody sees.
TEST_F(CopiedPrograms, AnEmptyDisplayIsNoDisplay) {
    if (!fs::exists(BuiltModule())) GTEST_SKIP() << "built without the window backend";
    PlaceModule(ModuleCopy::Real);
    testing_support::RunResult run = testing_support::RunHeadless(
        {.program = Program().string(),
         .key_script = "",
         .drive_c = {},
         .environment = {{"CAMPO_DISPLAY", "window"}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}});
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.stderr_text,
              "CAMPO_DISPLAY: no se puede abrir una ventana aquí (¿falta DISPLAY?)\n");
}

// The programs of the build, whose module is there: a headless and a terminal run still map
// no SDL2.
TEST(ModuleNotLoaded, AHeadlessRunMapsNoSdl) {
    int keys[2];
    ASSERT_EQ(pipe(keys), 0);
    fs::path drive_c = testing_support::CopyReadyDriveC();
    std::string pattern = (fs::temp_directory_path() / "campo-capture-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path capture = pattern;
    pid_t child = fork();
    if (child == 0) {
        dup2(keys[0], STDIN_FILENO);
        close(keys[1]);
        setenv("CAMPO_DISPLAY", "headless", 1);
        setenv("CAMPO_DRIVE_C", drive_c.c_str(), 1);
        setenv("CAMPO_CAPTURE", capture.c_str(), 1);
        fs::path program = testing_support::BuildDir() / "bin" / "etapa-1";
        execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    close(keys[0]);
    // The first key wait takes a snapshot; the program then waits for the script's next key.
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fs::exists(capture / "0001.txt") && std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::string maps = MapsOf(child);
    close(keys[1]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(fs::exists(capture / "0001.txt"));
    EXPECT_NE(maps.find("etapa-1"), std::string::npos);
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("campo-window"), std::string::npos) << maps;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
    fs::remove_all(capture);
    fs::remove_all(drive_c);
}

TEST(ModuleNotLoaded, ATerminalRunMapsNoSdl) {
    if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
    SuiteInTmux suite("etapa-1");
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar")) << JoinLines(suite.tmux().Screen());
    std::string maps = MapsOf(suite.ProgramPid());
    EXPECT_NE(maps.find("libtinfo"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("libSDL2"), std::string::npos) << maps;
    EXPECT_EQ(maps.find("campo-window"), std::string::npos) << maps;
}

}  // namespace
