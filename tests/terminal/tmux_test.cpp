// The suite on a real terminal: programs run in a tmux pane at 80×25, keys go in with
// send-keys, and the pane must show what the capture's text view shows for the same keys.
// Afterwards the terminal must be as it was: modes, main screen, cursor.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "console/program_file.h"
#include "tests/support/headless_run.h"
#include "tests/terminal/suite_in_tmux.h"

namespace {

using terminal_test::JoinLines;
using terminal_test::SuiteInTmux;
using terminal_test::TmuxSession;

class TerminalInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::Available()) GTEST_SKIP() << "tmux is not installed";
        terminal_test::keep_files_afterwards = [] { return ::testing::Test::HasFailure(); };
    }

    static void ExpectPaneShowsCapture(SuiteInTmux& suite, const std::string& step) {
        EXPECT_TRUE(suite.WaitUntilPaneShowsCapture())
            << step << "\npane:\n"
            << JoinLines(suite.tmux().Screen()) << "capture:\n"
            << JoinLines(suite.LatestSnapshot().value_or(std::vector<std::string>{}));
    }

    static void ExpectTerminalRestored(SuiteInTmux& suite, int status) {
        ASSERT_TRUE(suite.WaitForEnd()) << JoinLines(suite.tmux().Screen());
        EXPECT_EQ(suite.ExitStatus(), status);
        EXPECT_FALSE(suite.ModesBefore().empty());
        EXPECT_EQ(suite.ModesAfter(), suite.ModesBefore());
        EXPECT_EQ(suite.tmux().Display("#{alternate_on}"), "0");
        EXPECT_EQ(suite.tmux().Display("#{cursor_flag}"), "1");
        EXPECT_EQ(suite.tmux().Display("#{wrap_flag}"), "1");
        EXPECT_TRUE(suite.WaitForText(SuiteInTmux::kLineBefore, 2))
            << JoinLines(suite.tmux().Screen());
    }
};

TEST_F(TerminalInTmux, MenuHelpNoticeShellFormAndBack) {
    SuiteInTmux suite("etapa-1");
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar")) << JoinLines(suite.tmux().Screen());
    ExpectPaneShowsCapture(suite, "title screen");
    EXPECT_EQ(suite.tmux().Display("#{alternate_on} #{cursor_flag}"), "1 0");

    suite.tmux().Keys({"Enter"});
    ASSERT_TRUE(suite.WaitForText("Menú principal"));
    ExpectPaneShowsCapture(suite, "main menu");
    EXPECT_EQ(suite.tmux().Screen()[0],
              " ┌────────────────────────────────────────────────────────────────────────────┐");

    EXPECT_EQ(suite.tmux().Display("#{window_bell_flag}"), "0");
    suite.tmux().Keys({"x"});
    ASSERT_TRUE(suite.WaitForText("Opción no válida"));
    EXPECT_EQ(suite.tmux().Display("#{window_bell_flag}"), "1");  // the notice's beep
    ExpectPaneShowsCapture(suite, "invalid-option notice");
    // Colour 13 of the default palette: the terminal's own bright magenta.
    EXPECT_NE(suite.tmux().Screen(true)[22].find("\x1b[95mOpci"), std::string::npos);
    EXPECT_TRUE(TmuxSession::WaitFor(
        [&] { return suite.tmux().Screen()[22].find("Opción") == std::string::npos; }));

    suite.tmux().Keys({"F1"});
    ASSERT_TRUE(suite.WaitForText("AYUDA EN EL MENÚ PRINCIPAL"));
    ExpectPaneShowsCapture(suite, "help screen");
    suite.tmux().Keys({"Escape"});
    ASSERT_TRUE(suite.WaitForText("Menú principal"));

    suite.tmux().Keys({"0"});  // etapa0 takes over the screen
    ASSERT_TRUE(suite.WaitForText("Elija una OPCIÓN"));
    ExpectPaneShowsCapture(suite, "shell module menu");
    suite.tmux().Keys({"1"});
    ASSERT_TRUE(TmuxSession::WaitFor(
        [&] { return suite.LatestSnapshot() && suite.WaitUntilPaneShowsCapture(); }));
    suite.tmux().Keys({"1"});
    ASSERT_TRUE(suite.WaitForText("archivo ORIGEN:"));
    suite.tmux().Type("ñandú.txt");
    ASSERT_TRUE(suite.WaitForText("       ñandú.txt"));
    // The cursor stands where the next character goes.
    EXPECT_EQ(suite.tmux().Display("#{cursor_flag} #{cursor_x} #{cursor_y}"), "1 18 7");
    suite.tmux().Keys({"Enter"});
    ASSERT_TRUE(suite.WaitForText("archivo DESTINO:"));
    ExpectPaneShowsCapture(suite, "copy form");
    suite.tmux().Paste("día.txt");
    ASSERT_TRUE(suite.WaitForText("       día.txt"));

    suite.tmux().Keys({"F3"});  // taken when the line ends
    suite.tmux().Keys({"Enter"});
    ASSERT_TRUE(suite.WaitForText("Elija una OPCIÓN"));
    suite.tmux().Keys({"Escape"});  // back to etapa-1, which opens with its title screen
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar"));
    ExpectPaneShowsCapture(suite, "title screen again");
    suite.tmux().Keys({"Escape"});
    ExpectTerminalRestored(suite, 0);
}

// Times the kernel switched to the program: every wake-up of its waits counts one.
long Wakeups(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    long total = 0;
    for (std::string line; std::getline(status, line);)
        if (line.find("ctxt_switches:") != std::string::npos)
            total += std::stol(line.substr(line.find(':') + 1));
    return total;
}

// A menu that polls for its key sleeps until the key comes, and the key is taken at once.
TEST_F(TerminalInTmux, AnIdleMenuSleepsUntilItsKey) {
    SuiteInTmux suite("etapa-1");
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar")) << JoinLines(suite.tmux().Screen());
    suite.tmux().Keys({"Enter"});
    ASSERT_TRUE(suite.WaitForText("Menú principal"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const long before = Wakeups(suite.ProgramPid());
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // A poll woken ten times a second would count ten.
    EXPECT_LE(Wakeups(suite.ProgramPid()) - before, 2) << "wake-ups in one idle second";
    suite.tmux().Keys({"F1"});
    EXPECT_TRUE(suite.WaitForText("AYUDA EN EL MENÚ PRINCIPAL", 2));
}

// Keys by tmux's names, as the program gets them: code, scan code, modifiers.
TEST_F(TerminalInTmux, KeysArriveAsADosProgramSeesThem) {
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"F1", "0 59 0"},    {"F2", "0 60 0"},   {"F3", "0 61 0"},      {"F4", "0 62 0"},
        {"F5", "0 63 0"},    {"F6", "0 64 0"},   {"F7", "0 65 0"},      {"F8", "0 66 0"},
        {"F9", "0 67 0"},    {"F10", "0 68 0"},  {"F11", "0 133 0"},    {"F12", "0 134 0"},
        {"Up", "0 72 0"},    {"Down", "0 80 0"}, {"Left", "0 75 0"},    {"Right", "0 77 0"},
        {"Home", "0 71 0"},  {"End", "0 79 0"},  {"PPage", "0 73 0"},   {"NPage", "0 81 0"},
        {"IC", "0 82 0"},    {"DC", "0 83 0"},   {"BSpace", "8 0 0"},   {"Tab", "9 0 0"},
        {"Enter", "13 0 0"}, {"S-F1", "0 84 1"}, {"C-Left", "0 115 2"}, {"BTab", "0 15 1"},
        {"M-x", "0 45 4"},   {"ñ", "164 0 0"},   {"Ç", "128 0 0"},      {"Escape", "27 0 0"},
    };
    SuiteInTmux suite("tests/terminal_key_probe");
    ASSERT_TRUE(
        TmuxSession::WaitFor([&] { return suite.tmux().Display("#{alternate_on}") == "1"; }));
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& [name, expected] = keys[i];
        suite.tmux().Keys({name});
        const size_t row = i % 25;
        EXPECT_TRUE(TmuxSession::WaitFor(
            [&] { return suite.tmux().Screen()[row] == "key " + expected; }, 5))
            << name << ": " << suite.tmux().Screen()[row];
    }
    suite.tmux().Keys({"q"});
    ExpectTerminalRestored(suite, 0);
}

TEST_F(TerminalInTmux, TheErrorReportStaysOnScreenAndItsStandardErrorComesAfter) {
    const std::filesystem::path drive_c = testing_support::CopyReadyDriveC();
    std::filesystem::remove(drive_c / "CAMPO.INI");  // the main menu can't find the installation
    SuiteInTmux suite("etapa-1", 80, 25,
                      {{"CAMPO_DRIVE_C", std::filesystem::absolute(drive_c).string()}});
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar"));
    suite.tmux().Keys({"Enter"});
    ASSERT_TRUE(suite.WaitForText("Menú principal"));
    suite.tmux().Keys({"0"});
    ASSERT_TRUE(suite.WaitForText("Pulse una tecla para volver al sistema."))
        << JoinLines(suite.tmux().Screen());
    // Nothing written to standard error scribbled over the screen while it waits.
    ExpectPaneShowsCapture(suite, "error report");
    suite.tmux().Keys({"x"});
    ExpectTerminalRestored(suite, 1);
    EXPECT_TRUE(suite.WaitForText("etapa-1: ")) << JoinLines(suite.tmux().Screen());
    if (!HasFailure()) std::filesystem::remove_all(drive_c);
}

// The main menu's own folder, in which etapa0 is a file that can't be run: the chain fails
// after the terminal was handed over, and the error report must still show cleanly.
TEST_F(TerminalInTmux, AChainThatFailsLeavesTheScreenWhole) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("campo-bin-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(testing_support::BuildDir() / "bin" / "etapa-1", folder / "etapa-1",
                               std::filesystem::copy_options::overwrite_existing);
    {
        std::ofstream broken(folder / "etapa0");
        broken << "not a program\n";
        std::ofstream(folder / console::kProgramFolderMarker) << "a program folder of the suite\n";
    }
    std::filesystem::permissions(folder / "etapa0", std::filesystem::perms::owner_all);
    SuiteInTmux suite((folder / "etapa-1").string());
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar"));
    suite.tmux().Keys({"Enter"});
    ASSERT_TRUE(suite.WaitForText("Menú principal"));
    suite.tmux().Keys({"0"});
    ASSERT_TRUE(suite.WaitForText("Pulse una tecla para volver al sistema."))
        << JoinLines(suite.tmux().Screen());
    ExpectPaneShowsCapture(suite, "error report after a failed chain");
    suite.tmux().Keys({"x"});
    ExpectTerminalRestored(suite, 1);
    if (!HasFailure()) std::filesystem::remove_all(folder);
}

// A handover that no program of the suite wrote (a mode that is no screen mode, with terminal
// modes of the right size) is passed over with a note, and the terminal comes back whole.
TEST_F(TerminalInTmux, AHandoverThatIsNoScreenIsPassedOver) {
    const std::string zero_modes(2 * sizeof(termios), '0');
    SuiteInTmux suite("etapa-1", 80, 25,
                      {{"CAMPO_TERMINAL_HANDOVER", "2 7 25 80 " + zero_modes + " - - -"}});
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar")) << JoinLines(suite.tmux().Screen());
    ExpectPaneShowsCapture(suite, "title screen after a hostile handover");
    suite.tmux().Keys({"Escape"});
    ExpectTerminalRestored(suite, 0);
    EXPECT_TRUE(suite.WaitForText("CAMPO_TERMINAL_HANDOVER: no es un estado del terminal", 2))
        << JoinLines(suite.tmux().Screen());
}

TEST_F(TerminalInTmux, ThePresentationShowsPicturesAndF3HandsOverToTheMenu) {
    SuiteInTmux suite("campo", 80, 30, {{"COLORTERM", "truecolor"}});
    // Mode 12 and 13 pictures are drawn in half blocks.
    ASSERT_TRUE(suite.WaitForText("▀")) << JoinLines(suite.tmux().Screen());
    EXPECT_NE(JoinLines(suite.tmux().Screen(true)).find("\x1b[38;2;"), std::string::npos);
    suite.tmux().Keys({"F3"});
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar")) << JoinLines(suite.tmux().Screen());
    // The new layout started from a clean screen: nothing of the picture is left.
    ExpectPaneShowsCapture(suite, "title screen after the presentation");
    EXPECT_EQ(JoinLines(suite.tmux().Screen()).find("▀"), std::string::npos);
    suite.tmux().Keys({"Escape"});
    ExpectTerminalRestored(suite, 0);
}

TEST_F(TerminalInTmux, CtrlCEndsTheProgramCleanlyEvenWhileWaitingForRoom) {
    for (auto [columns, rows, shown] :
         {std::tuple{80, 25, "<Tecla> Continuar"}, std::tuple{60, 20, "demasiado pequeño"}}) {
        SCOPED_TRACE(shown);
        SuiteInTmux suite("etapa-1", columns, rows);
        ASSERT_TRUE(suite.WaitForText(shown)) << JoinLines(suite.tmux().Screen());
        suite.tmux().Keys({"C-c"});
        ExpectTerminalRestored(suite, 0);
    }
}

// Every signal that ends a program by default still ends it, with the status that tells the
// signal, and the terminal comes back first: modes, main screen, autowrap, cursor.
class EndingSignal : public TerminalInTmux, public ::testing::WithParamInterface<int> {};

TEST_P(EndingSignal, EndsTheProgramAndRestoresTheTerminal) {
    const int signal_number = GetParam();
    SuiteInTmux suite("etapa-1");
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar"));
    ASSERT_GT(suite.ProgramPid(), 0);
    EXPECT_EQ(suite.tmux().Display("#{alternate_on} #{cursor_flag} #{wrap_flag}"), "1 0 0");
    kill(suite.ProgramPid(), signal_number);
    ExpectTerminalRestored(suite, 128 + signal_number);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         ::testing::Values(SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT, SIGSEGV,
                                           SIGBUS, SIGFPE, SIGILL, SIGXFSZ, SIGXCPU, SIGPIPE,
                                           SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

// The cursor shows where DOS shows it, at the prompt and at a command's one-key question, and
// stays hidden on the suite's own menus.
TEST_F(TerminalInTmux, TheCursorShowsAtThePromptAndAtOneKeyQuestions) {
    SuiteInTmux suite("etapa0");
    ASSERT_TRUE(suite.WaitForText("Elija una OPCIÓN")) << JoinLines(suite.tmux().Screen());
    EXPECT_EQ(suite.tmux().Display("#{cursor_flag}"), "0");
    suite.tmux().Keys({"5"});
    ASSERT_TRUE(suite.WaitForText("C:\\>")) << JoinLines(suite.tmux().Screen());
    EXPECT_TRUE(TmuxSession::WaitFor([&] {
        return suite.tmux().Display("#{cursor_flag} #{cursor_x} #{cursor_y}") == "1 4 3";
    })) << suite.tmux().Display("#{cursor_flag} #{cursor_x} #{cursor_y}");
    suite.tmux().Type("md x");
    suite.tmux().Keys({"Enter"});
    suite.tmux().Type("cd x");
    suite.tmux().Keys({"Enter"});
    suite.tmux().Type("del *.*");
    suite.tmux().Keys({"Enter"});
    ASSERT_TRUE(suite.WaitForText("¿Está seguro (S/N)?")) << JoinLines(suite.tmux().Screen());
    // Just after the question: "¿Está seguro (S/N)? " is 20 columns.
    EXPECT_TRUE(TmuxSession::WaitFor([&] {
        return suite.tmux().Display("#{cursor_flag} #{cursor_x}") == "1 20";
    })) << suite.tmux().Display("#{cursor_flag} #{cursor_x} #{cursor_y}");
    suite.tmux().Type("n");
    suite.tmux().Type("exit");
    suite.tmux().Keys({"Enter"});
    ASSERT_TRUE(TmuxSession::WaitFor([&] {
        auto lines = suite.tmux().Screen();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("Elija una OPCIÓN") != std::string::npos;
        });
    })) << JoinLines(suite.tmux().Screen());
    EXPECT_TRUE(
        TmuxSession::WaitFor([&] { return suite.tmux().Display("#{cursor_flag}") == "0"; }));
}

// Output piped away from the terminal the keys are typed at: the program goes on headless and
// says so, with the setting that chooses it on purpose; a key script piped in says nothing.
TEST_F(TerminalInTmux, HeadlessByAccidentSaysSoInOneLine) {
    namespace fs = std::filesystem;
    TmuxSession tmux(80, 25);
    const fs::path program = testing_support::BuildDir() / "bin/etapa-1";
    const fs::path drive = testing_support::CopyReadyDriveC();
    const fs::path err = tmux.folder() / "err", piped_err = tmux.folder() / "piped-err";
    const fs::path done = tmux.folder() / "done";
    const std::string run = "env -u DISPLAY -u WAYLAND_DISPLAY -u CAMPO_DISPLAY CAMPO_DRIVE_C=" +
                            terminal_test::ShellQuote(drive.string()) + " " +
                            terminal_test::ShellQuote(program.string());
    tmux.Start(run + " 2>" + terminal_test::ShellQuote(err.string()) + " | cat >/dev/null; " +
               "echo x | " + run + " 2>" + terminal_test::ShellQuote(piped_err.string()) +
               " >/dev/null; touch " + terminal_test::ShellQuote(done.string()) + "; sleep 30");
    ASSERT_TRUE(TmuxSession::WaitFor([&] {
        std::ifstream in(err);
        return std::string((std::istreambuf_iterator<char>(in)), {}).find('\n') !=
               std::string::npos;
    }));
    tmux.Keys({"C-d"});  // the end of the typed key script
    ASSERT_TRUE(TmuxSession::WaitFor([&] { return fs::exists(done); }));
    std::ifstream in(err);
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("headless"), std::string::npos) << said;
    EXPECT_NE(said.find("CAMPO_DISPLAY=headless"), std::string::npos) << said;
    EXPECT_EQ(fs::file_size(piped_err), 0u);
}

// Inside tmux, the picture goes out in 24-bit colours only when the terminal around tmux takes
// them, as tmux says; otherwise in the 256 colours, which tmux passes on as they are.
TEST_F(TerminalInTmux, ThePictureIsInTrueColourWhereTheTerminalAroundTmuxHasIt) {
    namespace fs = std::filesystem;
    for (const std::string features : {"RGB", ""}) {
        SCOPED_TRACE("features: " + features);
        TmuxSession tmux(100, 30);
        const fs::path drive = testing_support::CopyReadyDriveC();
        const fs::path go = tmux.folder() / "go";
        tmux.Start("while [ ! -e " + terminal_test::ShellQuote(go.string()) +
                   " ]; do sleep 0.05; done; env -u COLORTERM TERM=tmux-256color CAMPO_DRIVE_C=" +
                   terminal_test::ShellQuote(drive.string()) + " " +
                   terminal_test::ShellQuote((testing_support::BuildDir() / "bin/campo").string()));
        ASSERT_TRUE(tmux.AttachClient("xterm-256color", features)) << "script(1) is missing?";
        std::ofstream{go};
        const std::string wanted = features.empty() ? "48;5;" : "48;2;";
        const std::string unwanted = features.empty() ? "48;2;" : "48;5;";
        std::string shown;
        EXPECT_TRUE(TmuxSession::WaitFor(
            [&] {
                shown = terminal_test::JoinLines(tmux.Screen(true));
                return shown.find(wanted) != std::string::npos;
            },
            15));
        EXPECT_EQ(shown.find(unwanted), std::string::npos);
    }
}

TEST_F(TerminalInTmux, ATooSmallTerminalWaitsForARoomierOne) {
    SuiteInTmux suite("etapa-1", 70, 20);
    ASSERT_TRUE(suite.WaitForText("demasiado pequeño")) << JoinLines(suite.tmux().Screen());
    suite.tmux().Keys({"Enter"});  // nobody can see what it would act on: dropped
    suite.tmux().Resize(80, 25);
    ASSERT_TRUE(suite.WaitForText("<Tecla> Continuar")) << JoinLines(suite.tmux().Screen());
    ExpectPaneShowsCapture(suite, "title screen after the resize");
    suite.tmux().Resize(100, 30);  // redrawn in the middle of the larger terminal
    EXPECT_TRUE(suite.WaitForText("           ╔═════")) << JoinLines(suite.tmux().Screen());
    ExpectPaneShowsCapture(suite, "title screen in a larger terminal");
}

}  // namespace
