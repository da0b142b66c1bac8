// Whole programs in real windows on a private Xvfb display: what the window shows is compared
// with the indexed PNG the capture wrote for the same moment, keys are typed with xdotool, and
// the window is closed as a window manager closes it.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "tests/support/headless_run.h"
#include "tests/support/long_work.h"
#include "tests/window/clipboard_owner.h"
#include "tests/window/windowed_program.h"
#include "tests/window/x_session.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kTitle = "CampoMAX 1.0";

class WindowDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        session_ = XSession::Start();
        if (!session_) GTEST_SKIP() << "Xvfb or xdotool is not installed, or Xvfb didn't start";
        work_ = MakeTempFolder("campo-window");
    }

    // The folders stay for inspection after a failure.
    void TearDown() override {
        if (HasFailure()) return;
        std::error_code error;
        if (!work_.empty()) fs::remove_all(work_, error);
        for (const fs::path& folder : drive_copies_) fs::remove_all(folder, error);
    }

    std::unique_ptr<WindowedProgram> StartProgram(const fs::path& program,
                                                  std::map<std::string, std::string> env) {
        if (!env.count("CAMPO_DRIVE_C")) {
            fs::create_directories(work_ / "drive-c");
            env["CAMPO_DRIVE_C"] = (work_ / "drive-c").string();
        }
        return std::make_unique<WindowedProgram>(program, session_->display_name(), work_, env);
    }

    static fs::path SuiteProgram(const std::string& name) {
        return testing_support::BuildDir() / "bin" / name;
    }
    static fs::path TestProgram(const std::string& name) {
        return testing_support::BuildDir() / "tests" / name;
    }

    // Waits until the window shows what the snapshot's PNG holds; the mismatches at the end.
    int WaitUntilWindowShows(Window window, const fs::path& snapshot_txt) {
        const fs::path png = fs::path(snapshot_txt).replace_extension(".png");
        Picture frame;
        int mismatches = -1;
        auto give_up = std::chrono::steady_clock::now() + seconds(10);
        do {
            // The capture may still be writing the file.
            if (frame.width == 0) frame = ReadPng(png);
            mismatches = CountMismatches(frame, session_->Grab(window));
            if (mismatches == 0) break;
            std::this_thread::sleep_for(milliseconds(30));
        } while (std::chrono::steady_clock::now() < give_up);
        return mismatches;
    }

    static bool SuiteBuilt() {
        return fs::exists(SuiteProgram("etapa-1")) && fs::exists(SuiteProgram("etapa0")) &&
               fs::exists(testing_support::BuildDir() / "drive-c");
    }

    std::unique_ptr<WindowedProgram> StartMainMenu(const std::string& place) {
        return StartProgram(SuiteProgram("etapa-1"), {{"CAMPO_DRIVE_C", CopyReadyDriveC().string()},
                                                      {"CAMPO_WINDOW_PLACE", place}});
    }

    // From the title screen of etapa-1: the main menu, option 0, and etapa0's first snapshot
    // of its module menu (empty if it doesn't come).
    fs::path ChainToShellModule(WindowedProgram& program, Window window) {
        Type(window, {"key", "space"});
        if (WaitForSnapshotWith(program.capture_dir(), "Shell de MS-DOS", seconds(10)).empty())
            return {};
        Type(window, {"key", "0"});
        return WaitForSnapshotWith(program.capture_dir(), "Operaciones con archivos", seconds(10));
    }

    fs::path CopyReadyDriveC() {
        drive_copies_.push_back(testing_support::CopyReadyDriveC());
        return drive_copies_.back();
    }

    void Type(Window window, const std::vector<std::string>& xdotool_arguments) {
        session_->Focus(window);
        ASSERT_TRUE(session_->XdoTool(xdotool_arguments));
    }

    std::unique_ptr<XSession> session_;
    fs::path work_;
    std::vector<fs::path> drive_copies_;
};

TEST_F(WindowDesktopTest, MainMenuAndHelpScreenLookAsCapturedAndClosingEndsTheProgram) {
    if (!SuiteBuilt()) GTEST_SKIP() << "etapa-1, etapa0 or the ready drive C isn't built";
    auto program = StartMainMenu("0,10,1280,1000,0");
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    int x, y, width, height;
    ASSERT_TRUE(session_->GetGeometry(window, x, y, width, height));
    EXPECT_EQ((std::array{x, y, width, height}), (std::array{0, 10, 1280, 1000}));

    fs::path title = WaitForSnapshotWith(program->capture_dir(), "CampoMAX  1.0", seconds(10));
    ASSERT_FALSE(title.empty()) << program->Stderr();
    EXPECT_EQ(WaitUntilWindowShows(window, title), 0);

    Type(window, {"key", "space"});
    fs::path menu = WaitForSnapshotWith(program->capture_dir(), "Shell de MS-DOS", seconds(10));
    ASSERT_FALSE(menu.empty());
    EXPECT_EQ(WaitUntilWindowShows(window, menu), 0);

    Type(window, {"key", "F1"});
    fs::path help =
        WaitForSnapshotWith(program->capture_dir(), "AYUDA EN EL MENÚ PRINCIPAL", seconds(10));
    ASSERT_FALSE(help.empty()) << "F1 didn't open the help screen";
    EXPECT_EQ(WaitUntilWindowShows(window, help), 0);

    session_->RequestClose(window);
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
    std::string events = ReadText(program->capture_dir() / "events.log");
    EXPECT_NE(events.find("etapa-1 END 0"), std::string::npos) << events;
}

// The presentation: its first screen in mode 12 (a whole multiple of 640×480, drawn straight),
// then a key that cuts its pauses short, its fades, and the main menu started in its place.
TEST_F(WindowDesktopTest, ThePresentationRunsInTheWindowAndStartsTheMainMenu) {
    if (!SuiteBuilt() || !fs::exists(SuiteProgram("campo")))
        GTEST_SKIP() << "campo, etapa-1 or the ready drive C isn't built";
    auto program = StartProgram(
        SuiteProgram("campo"),
        {{"CAMPO_DRIVE_C", CopyReadyDriveC().string()}, {"CAMPO_WINDOW_PLACE", "0,0,1280,960,0"}});
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    std::vector<fs::path> snapshots;
    auto give_up = std::chrono::steady_clock::now() + seconds(10);
    while ((snapshots = SnapshotFiles(program->capture_dir())).empty() &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(milliseconds(20));
    ASSERT_FALSE(snapshots.empty()) << program->Stderr();
    ASSERT_EQ(ReadText(snapshots.front()).rfind("mode 12", 0), 0u);
    EXPECT_EQ(WaitUntilWindowShows(window, snapshots.front()), 0);

    Type(window, {"key", "space"});
    fs::path title = WaitForSnapshotWith(program->capture_dir(), "CampoMAX  1.0", seconds(20));
    ASSERT_FALSE(title.empty()) << ReadText(program->capture_dir() / "events.log");
    EXPECT_EQ(WaitUntilWindowShows(session_->WaitForWindow(kTitle, seconds(10)), title), 0);
    session_->RequestClose(session_->WaitForWindow(kTitle, seconds(10)));
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
}

TEST_F(WindowDesktopTest, TypedLineScreenshotAndStretchedMode13) {
    // The person's pictures folder, as xdg-user-dirs names it (HOME is the work folder).
    fs::create_directories(work_ / "config");
    std::ofstream(work_ / "config/user-dirs.dirs")
        << "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\nXDG_PICTURES_DIR=\"$HOME/Imagenes\"\n";
    auto program = StartProgram(TestProgram("window-probe"),
                                {{"CAMPO_WINDOW_PLACE", "0,0,1280,960,0"},
                                 {"XDG_CONFIG_HOME", (work_ / "config").string()}});
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "Nombre:", seconds(10)).empty());

    // While the line is read, the cursor blinks in the cell where the next character goes:
    // row 2, column 10 of 8×8 cells, its two bottom lines, at scale 2 in both directions
    // after the 200 lines are stretched to 480.
    session_->Focus(window);
    bool seen_lit = false, seen_dark = false;
    const int cursor_x = 9 * 8 * 4 + 4, cursor_y = int((15 + 0.5) * 960 / 200);
    for (int i = 0; i < 40 && !(seen_lit && seen_dark); ++i) {
        Picture shown = session_->Grab(window);
        ASSERT_GT(shown.width, cursor_x);
        (shown.At(cursor_x, cursor_y) == 0xFFFFFF ? seen_lit : seen_dark) = true;
        std::this_thread::sleep_for(milliseconds(25));
    }
    EXPECT_TRUE(seen_lit && seen_dark) << "lit " << seen_lit << ", dark " << seen_dark;

    // Away from the focus it stands still, lit, and the program sleeps.
    session_->FocusDesktop();
    std::this_thread::sleep_for(milliseconds(300));
    const long before = program->CpuTicks();
    bool always_lit = true;
    for (int i = 0; i < 20; ++i) {
        always_lit = always_lit && session_->PixelAt(window, cursor_x, cursor_y) == 0xFFFFFF;
        std::this_thread::sleep_for(milliseconds(25));
    }
    EXPECT_TRUE(always_lit);
    EXPECT_LE(program->CpuTicks() - before, 5) << "ticks in half a second without the focus";

    Type(window, {"type", "--delay", "30", "Peña Jos"});
    Type(window, {"key", "dead_acute", "e"});  // a dead key, as on a Spanish keyboard
    Type(window, {"key", "alt+x"});            // DOS gives no letter for Alt+letter
    Type(window, {"key", "Return"});
    fs::path greeting = WaitForSnapshotWith(program->capture_dir(), "Hola Peña José ", seconds(10));
    ASSERT_FALSE(greeting.empty()) << ReadText(SnapshotFiles(program->capture_dir()).back());
    EXPECT_EQ(WaitUntilWindowShows(window, greeting), 0);

    Type(window, {"key", "ctrl+F5"});
    fs::path shot = work_ / "Imagenes/CampoMAX/campomax-001.png";
    // The message comes once the file is written and closed.
    const std::string message = "Captura de pantalla guardada en " + shot.string() + "\n";
    auto give_up = std::chrono::steady_clock::now() + seconds(10);
    while (program->Stderr().find(message) == std::string::npos &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(milliseconds(20));
    EXPECT_NE(program->Stderr().find(message), std::string::npos) << program->Stderr();
    Picture saved = ReadPng(shot);
    Picture shown = session_->Grab(window);
    EXPECT_EQ(saved.width, 1280);
    EXPECT_EQ(saved.height, 960);
    EXPECT_TRUE(saved.rgb == shown.rgb) << "the screenshot differs from the window";
    // The title says it was taken, for a moment.
    EXPECT_EQ(session_->WaitForWindow(std::string(kTitle) + " - captura guardada: campomax-001.png",
                                      seconds(2)),
              window);
    EXPECT_EQ(session_->WaitForWindow(kTitle, seconds(6)), window);

    Type(window, {"key", "Escape"});
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
    std::string events = ReadText(program->capture_dir() / "events.log");
    EXPECT_NE(events.find("window-probe BEEP"), std::string::npos) << events;
}

// Each change of the colour table is shown on a frame of its own: watching one pixel of the bar
// while it fades in 63 steps shows the levels in between, not just the first and the last.
TEST_F(WindowDesktopTest, AFadeShowsEveryStepOfTheColourTable) {
    auto program =
        StartProgram(TestProgram("window-probe"), {{"CAMPO_WINDOW_PLACE", "0,0,640,480,0"}});
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    Type(window, {"key", "x", "Return"});
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "Hola x", seconds(10)).empty());
    const int bar_x = 320, bar_y = int(88.5 * 480 / 200);
    ASSERT_EQ(session_->PixelAt(window, bar_x, bar_y), 0xFFFFFFu);

    Type(window, {"key", "f"});
    std::set<uint32_t> levels;
    auto give_up = std::chrono::steady_clock::now() + seconds(20);
    uint32_t colour = 0xFFFFFF;
    while (colour != 0 && std::chrono::steady_clock::now() < give_up) {
        colour = session_->PixelAt(window, bar_x, bar_y);
        levels.insert(colour);
        std::this_thread::sleep_for(milliseconds(2));
    }
    EXPECT_EQ(colour, 0u) << "the fade didn't end in black";
    // 63 levels in about 0.9 s; a backend that showed only the end would give two.
    EXPECT_GE(levels.size(), 20u);
    Type(window, {"key", "Escape"});
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
}

TEST_F(WindowDesktopTest, PastingTypesTheClipboardsFirstLineUpToTheEndOfTheRow) {
    // With SDL's own choice of sound system: the probe's bell, where no sound card is, must be
    // silent on stderr too.
    auto program = StartProgram(TestProgram("window-probe"),
                                {{"CAMPO_WINDOW_PLACE", "0,0,640,480,0"}, {"SDL_AUDIODRIVER", ""}});
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "Nombre:", seconds(10)).empty());
    ClipboardOwner clipboard(session_->display_name(), "Peña\tGómez 0123456789€\nsegunda línea");
    ASSERT_TRUE(clipboard.owns());
    // The line starts at column 10 of 40: the first paste fits whole (22 characters, the tab a
    // blank, "€" not in CP850 a "?"); the second finds 9 cells left on the row.
    Type(window, {"key", "ctrl+v"});
    Type(window, {"key", "shift+Insert"});
    Type(window, {"key", "Return"});
    fs::path greeting = WaitForSnapshotWith(program->capture_dir(),
                                            "Hola Peña Gómez 0123456789?Peña Góme", seconds(10));
    EXPECT_FALSE(greeting.empty()) << ReadText(SnapshotFiles(program->capture_dir()).back());
    // Once the line is read, Ctrl+V is an ordinary key again: the probe ignores it.
    Type(window, {"key", "ctrl+v", "Escape"});
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
    EXPECT_EQ(program->Stderr(), "");
}

// Without a place handed on, or with one off every display, the window opens centred at the
// largest whole multiple of 640×480 that leaves room for a title bar: twice, on 1280×1024.
TEST_F(WindowDesktopTest, AWindowWithoutAUsablePlaceOpensCentredAtTheLargestScale) {
    for (const char* place : {"", "5000,5000,640,480,0", "not a place"}) {
        auto program = StartProgram(TestProgram("window-probe"), {{"CAMPO_WINDOW_PLACE", place}});
        Window window = session_->WaitForWindow(kTitle, seconds(10));
        ASSERT_NE(window, 0u) << program->Stderr();
        int x, y, width, height;
        ASSERT_TRUE(session_->GetGeometry(window, x, y, width, height));
        EXPECT_EQ((std::array{x, y, width, height}), (std::array{0, 32, 1280, 960})) << place;
        session_->RequestClose(window);
        EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
    }
}

// A person is looking at a window: the layer's error report waits for a key before the program
// ends, so the message can be read. Here the installation file is missing from drive C.
TEST_F(WindowDesktopTest, AnErrorReportWaitsForAKeyBeforeTheProgramEnds) {
    if (!SuiteBuilt()) GTEST_SKIP() << "etapa-1, etapa0 or the ready drive C isn't built";
    auto program = StartProgram(SuiteProgram("etapa-1"), {{"CAMPO_WINDOW_PLACE", "0,0,640,480,0"}});
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "CampoMAX  1.0", seconds(10)).empty());
    Type(window, {"key", "space"});
    ASSERT_FALSE(
        WaitForSnapshotWith(program->capture_dir(), "Shell de MS-DOS", seconds(10)).empty());
    Type(window, {"key", "0"});
    fs::path report = WaitForSnapshotWith(program->capture_dir(), "Pulse una tecla", seconds(10));
    ASSERT_FALSE(report.empty()) << ReadText(program->capture_dir() / "events.log");
    EXPECT_EQ(WaitUntilWindowShows(window, report), 0);
    std::this_thread::sleep_for(milliseconds(300));
    EXPECT_FALSE(program->HasExited()) << "it ended without waiting";
    Type(window, {"key", "space"});
    EXPECT_EQ(program->WaitForExit(seconds(10)), 1);
    EXPECT_NE(program->Stderr().find("CAMPO.INI"), std::string::npos) << program->Stderr();
}

TEST_F(WindowDesktopTest, AProgramWaitingForAKeyUsesNoProcessorTime) {
    auto program =
        StartProgram(TestProgram("window-probe"), {{"CAMPO_WINDOW_PLACE", "0,0,640,480,0"}});
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    Type(window, {"key", "x", "Return"});
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "Hola x", seconds(10)).empty());
    std::this_thread::sleep_for(milliseconds(200));
    long before = program->CpuTicks();
    std::this_thread::sleep_for(seconds(1));
    long used = program->CpuTicks() - before;
    // A waiting loop that spins would take all of the second (100 ticks).
    EXPECT_LE(used, 5) << "ticks in one idle second";
    // Ctrl+C asks the program to stop, as on DOS.
    Type(window, {"key", "ctrl+c"});
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0) << program->Stderr();
}

// Ctrl+C in the window while campo-dos works: a long copy stops with every file whole and none
// begun after the break, a long type stops, and each time the prompt is back at once.
TEST_F(WindowDesktopTest, CtrlCStopsALongCopyAndALongTypeAtOnce) {
    using testing_support::LongWork;
    const fs::path campo_dos = SuiteProgram("campo-dos");
    if (!fs::exists(campo_dos)) GTEST_SKIP() << "campo-dos isn't built";
    const LongWork work = testing_support::MakeLongWork(work_ / "work");
    auto program = StartProgram(campo_dos, {{"CAMPO_WINDOW_PLACE", "0,0,640,480,0"},
                                            {"CAMPO_DRIVE_D", work.drive_d.string()},
                                            {"CAMPO_DRIVE_E", work.drive_e.string()}});
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "C:\\>", seconds(10)).empty());

    // Sends Ctrl+C and waits for the first snapshot after it, written as the prompt waits
    // again: its file and the seconds it took, or nothing after five seconds.
    auto stop = [&](fs::path& prompt) {
        const size_t before = SnapshotFiles(program->capture_dir()).size();
        const auto pressed = std::chrono::steady_clock::now();
        Type(window, {"key", "ctrl+c"});
        while (std::chrono::steady_clock::now() < pressed + seconds(5)) {
            std::vector<fs::path> files = SnapshotFiles(program->capture_dir());
            if (files.size() > before &&
                fs::exists(fs::path(files[before]).replace_extension(".png"))) {
                prompt = files[before];
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed)
                    .count();
            }
            std::this_thread::sleep_for(milliseconds(5));
        }
        return -1.0;
    };
    auto lines_of = [](const fs::path& snapshot) {
        std::vector<std::string> lines;
        std::istringstream text(ReadText(snapshot));
        for (std::string line; std::getline(text, line);) {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    };
    // The screen ends with the command's text ending in ^C, a blank line and the bare prompt.
    auto prompt_after_break = [&](const fs::path& snapshot) {
        std::vector<std::string> lines = lines_of(snapshot);
        lines.resize(std::min<size_t>(lines.size(), 26));  // the first line and the 25 rows
        while (!lines.empty() && lines.back().empty()) lines.pop_back();
        return lines.size() >= 3 && lines.back() == "C:\\>" && lines[lines.size() - 2].empty() &&
               lines[lines.size() - 3].ends_with("^C") && lines[lines.size() - 3] != "C:\\>^C";
    };

    Type(window, {"type", "--delay", "5", LongWork::kCopyLine});
    Type(window, {"key", "Return"});
    auto give_up = std::chrono::steady_clock::now() + seconds(10);
    while (testing_support::InspectCopy(work).whole_files < 20 &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(milliseconds(5));
    fs::path prompt;
    const double copy_stop = stop(prompt);
    std::cout << "copy: the prompt was back " << copy_stop * 1000 << " ms after Ctrl+C\n";
    ASSERT_GE(copy_stop, 0) << program->Stderr();
    EXPECT_LT(copy_stop, 0.5);
    EXPECT_TRUE(prompt_after_break(prompt)) << ReadText(prompt);
    EXPECT_EQ(WaitUntilWindowShows(window, prompt), 0);
    testing_support::CopyOutcome copied = testing_support::InspectCopy(work);
    EXPECT_EQ(copied.other_entries, 0) << "a half copy or a temporary file was left";
    EXPECT_GE(copied.whole_files, 20);
    EXPECT_LT(copied.whole_files, LongWork::kFiles / 2);
    std::this_thread::sleep_for(milliseconds(200));
    EXPECT_EQ(testing_support::InspectCopy(work).whole_files, copied.whole_files)
        << "files went on being copied after the prompt came back";

    // The type runs while the window goes on showing its lines; Ctrl+C once it does.
    Type(window, {"type", "--delay", "5", LongWork::kTypeLine});
    Type(window, {"key", "Return"});
    const Picture at_prompt = ReadPng(fs::path(prompt).replace_extension(".png"));
    give_up = std::chrono::steady_clock::now() + seconds(10);
    while (CountMismatches(at_prompt, session_->Grab(window)) < 2000 &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(milliseconds(20));
    const double type_stop = stop(prompt);
    std::cout << "type: the prompt was back " << type_stop * 1000 << " ms after Ctrl+C\n";
    ASSERT_GE(type_stop, 0) << program->Stderr();
    EXPECT_LT(type_stop, 0.5);
    EXPECT_TRUE(prompt_after_break(prompt)) << ReadText(prompt);
    const int last_line = testing_support::LastTextLineShown(lines_of(prompt));
    EXPECT_GE(last_line, 0) << ReadText(prompt);
    EXPECT_LT(last_line, LongWork::kTextLines / 2) << ReadText(prompt);
    EXPECT_EQ(WaitUntilWindowShows(window, prompt), 0);

    Type(window, {"type", "exit"});
    Type(window, {"key", "Return"});
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
}

TEST_F(WindowDesktopTest, AChainedProgramOpensItsWindowWhereTheLastOneWasWithoutAGap) {
    if (!SuiteBuilt()) GTEST_SKIP() << "etapa-1, etapa0 or the ready drive C isn't built";
    auto program = StartMainMenu("0,0,640,480,0");
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "CampoMAX  1.0", seconds(10)).empty());
    // Moved and resized by the person (later than a window manager would place it).
    std::this_thread::sleep_for(milliseconds(1200));
    ASSERT_TRUE(session_->XdoTool({"windowmove", std::to_string(window), "30", "40"}));
    ASSERT_TRUE(session_->XdoTool({"windowsize", std::to_string(window), "900", "700"}));
    Type(window, {"key", "space"});
    ASSERT_FALSE(
        WaitForSnapshotWith(program->capture_dir(), "Shell de MS-DOS", seconds(10)).empty());

    // Option 0 starts the shell module. From the key on, some window of the suite is on the
    // screen at every moment: the first one goes only once the next one shows.
    Type(window, {"key", "0"});
    bool gap = false;
    Window next = 0;
    auto give_up = std::chrono::steady_clock::now() + seconds(10);
    while (next == 0 && std::chrono::steady_clock::now() < give_up) {
        std::vector<Window> shown = session_->ViewableWindows(kTitle);
        gap = gap || shown.empty();
        if (shown.size() == 1 && shown[0] != window) next = shown[0];
    }
    ASSERT_NE(next, 0u) << program->Stderr();
    EXPECT_FALSE(gap) << "for a moment no window was on the screen";
    fs::path module_menu =
        WaitForSnapshotWith(program->capture_dir(), "Operaciones con archivos", seconds(10));
    ASSERT_FALSE(module_menu.empty());
    EXPECT_EQ(WaitUntilWindowShows(next, module_menu), 0);
    EXPECT_EQ(program->StartEnvironment("CAMPO_WINDOW_PLACE"), "30,40,900,700,0");
    int x, y, width, height;
    ASSERT_TRUE(session_->GetGeometry(next, x, y, width, height));
    EXPECT_EQ((std::array{x, y, width, height}), (std::array{30, 40, 900, 700}));
    session_->RequestClose(next);
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
}

// A window manager places a new window by its frame and may shift it further: the chained
// programs' windows still open exactly where the first one is, without creeping.
TEST_F(WindowDesktopTest, UnderAWindowManagerChainedWindowsStayWhereTheFirstOneIs) {
    if (!SuiteBuilt()) GTEST_SKIP() << "etapa-1, etapa0 or the ready drive C isn't built";
    if (!session_->StartWindowManager()) GTEST_SKIP() << "twm is not installed";
    auto program = StartMainMenu("100,100,640,480,0");
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "CampoMAX  1.0", seconds(10)).empty());
    std::this_thread::sleep_for(milliseconds(300));  // the manager's placement settles
    int first_x, first_y, width, height;
    ASSERT_TRUE(session_->GetGeometry(window, first_x, first_y, width, height));

    ASSERT_FALSE(ChainToShellModule(*program, window).empty()) << program->Stderr();
    std::this_thread::sleep_for(milliseconds(300));
    Window next = session_->WaitForWindow(kTitle, seconds(10));
    int x, y;
    ASSERT_TRUE(session_->GetGeometry(next, x, y, width, height));
    EXPECT_EQ((std::array{x, y, width, height}), (std::array{first_x, first_y, 640, 480}));

    Type(next, {"key", "Escape"});  // back to etapa-1
    std::string events;
    auto give_up = std::chrono::steady_clock::now() + seconds(10);
    while (std::chrono::steady_clock::now() < give_up &&
           (events = ReadText(program->capture_dir() / "events.log")).rfind("etapa-1 START") <
               events.find("etapa0 START"))
        std::this_thread::sleep_for(milliseconds(20));
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "CampoMAX  1.0", seconds(10)).empty());
    std::this_thread::sleep_for(milliseconds(300));
    Window third = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_TRUE(session_->GetGeometry(third, x, y, width, height));
    EXPECT_EQ((std::array{x, y}), (std::array{first_x, first_y}));
    session_->RequestClose(third);
    EXPECT_EQ(program->WaitForExit(seconds(10)), 0);
}

// Xvfb has no window manager to carry out a full-screen request, so what is seen here is what
// each program hands the next: after Alt+Enter, etapa0 is started full screen, and takes itself
// to be so when it hands over to etapa-1 in turn.
TEST_F(WindowDesktopTest, AltEnterGoesFullScreenAndTheChainedProgramsStaySo) {
    if (!SuiteBuilt()) GTEST_SKIP() << "etapa-1, etapa0 or the ready drive C isn't built";
    auto program = StartMainMenu("0,0,640,480,0");
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "CampoMAX  1.0", seconds(10)).empty());
    Type(window, {"key", "alt+Return"});
    ASSERT_FALSE(ChainToShellModule(*program, window).empty()) << program->Stderr();
    EXPECT_EQ(program->StartEnvironment("CAMPO_WINDOW_PLACE"), "0,0,640,480,1");

    Window next = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(next, 0u);
    Type(next, {"key", "Escape"});
    std::string events;
    auto give_up = std::chrono::steady_clock::now() + seconds(10);
    while (std::chrono::steady_clock::now() < give_up &&
           (events = ReadText(program->capture_dir() / "events.log")).rfind("etapa-1 START") <
               events.find("etapa0 START"))
        std::this_thread::sleep_for(milliseconds(20));
    ASSERT_GT(events.rfind("etapa-1 START"), events.find("etapa0 START")) << events;
    EXPECT_EQ(program->StartEnvironment("CAMPO_WINDOW_PLACE"), "0,0,640,480,1");
}

// The editor's menus open with Alt and their letters, as the status bar says; with a Spanish
// layout, AltGr still types its characters into the text.
TEST_F(WindowDesktopTest, AltLettersOpenTheEditorsMenusAndAltGrStillTypes) {
    if (!SuiteBuilt()) GTEST_SKIP() << "etapa-1, etapa0 or the ready drive C isn't built";
    auto program = StartMainMenu("0,0,640,480,0");
    Window window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u) << program->Stderr();
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "CampoMAX  1.0", seconds(10)).empty());
    ASSERT_FALSE(ChainToShellModule(*program, window).empty()) << program->Stderr();
    window = session_->WaitForWindow(kTitle, seconds(10));
    ASSERT_NE(window, 0u);
    Type(window, {"key", "5"});
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "C:\\>", seconds(10)).empty());
    Type(window, {"type", "--delay", "30", "edit nota.txt"});
    Type(window, {"key", "Return"});
    ASSERT_FALSE(WaitForSnapshotWith(program->capture_dir(), "Alt+A Archivo", seconds(10)).empty());

    struct MenuKey {
        const char* keys;
        const char* first_item;
    };
    for (MenuKey menu : {MenuKey{"alt+a", "Guardar como..."}, MenuKey{"alt+e", "Cortar"},
                         MenuKey{"alt+b", "Repetir búsqueda"}}) {
        Type(window, {"key", menu.keys});
        fs::path shown = WaitForSnapshotWith(program->capture_dir(), menu.first_item, seconds(10));
        EXPECT_FALSE(shown.empty())
            << menu.keys << ": " << ReadText(SnapshotFiles(program->capture_dir()).back());
        Type(window, {"key", "Escape"});
    }

    if (!session_->XdoTool({"exec", "--sync", "setxkbmap", "es"}))
        GTEST_SKIP() << "setxkbmap is not installed";
    Type(window, {"type", "--delay", "30", "ab"});
    Type(window, {"key", "ISO_Level3_Shift+2"});  // AltGr+2: @ on a Spanish keyboard
    Type(window, {"key", "ISO_Level3_Shift+3"});  // AltGr+3: #
    Type(window, {"key", "ntilde"});
    fs::path typed = WaitForSnapshotWith(program->capture_dir(), "ab@#ñ", seconds(10));
    EXPECT_FALSE(typed.empty()) << ReadText(SnapshotFiles(program->capture_dir()).back());
}

}  // namespace
}  // namespace window_test
