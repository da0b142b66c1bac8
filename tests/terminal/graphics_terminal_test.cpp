// The presentation in real terminals with graphics on a private X display: xterm started as a
// VT340 (sixel) and kitty (its own graphics protocol). The program finds out by itself which
// one it is in; the window's pixels, screenshotted, are compared with the capture's PNG of the
// same run, scaled to where the picture goes.

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "console/backends/terminal/picture_place.h"
#include "tests/support/exec_program.h"
#include "tests/support/headless_run.h"
#include "tests/window/windowed_program.h"
#include "tests/window/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using window_test::Picture;

constexpr int kColumns = 80, kRows = 30;
constexpr const char* kTitle = "campo-graphics";

// A terminal with graphics and what its window does with a picture.
struct GraphicsTerminal {
    const char* name;
    // The command line that opens an 80×30 window titled kTitle, with no border or padding so
    // cells start at the window's corner, running `command` through sh.
    std::vector<std::string> (*arguments)(const std::string& command);
    // The backend keeps a sixel picture off the last row, which it would scroll.
    bool keep_last_row;
    // The terminal scales the picture to its cells itself: a window pixel then shows any of the
    // frame pixels under it, as the terminal rounds. Otherwise the backend scaled it.
    bool scales_itself;
    // How far a colour component may be off: sixel colours are whole percents.
    int colour_tolerance;
    // The terminal draws with OpenGL, which a display without GLX lacks.
    bool needs_opengl;
};

std::vector<std::string> XtermArguments(const std::string& command) {
    return {"xterm", "-ti",       "vt340", "-b", "0",    "-fa",  "DejaVu Sans Mono",         "-fs",
            "9",     "-geometry", "80x30", "-T", kTitle, "-xrm", "XTerm*cursorBlink: false", "-e",
            "sh",    "-c",        command};
}

std::vector<std::string> KittyArguments(const std::string& command) {
    std::vector<std::string> arguments = {"kitty", "--config", "NONE", "-T", kTitle};
    for (const char* option :
         {"font_family=DejaVu Sans Mono", "font_size=9", "window_padding_width=0",
          "remember_window_size=no", "initial_window_width=80c", "initial_window_height=30c",
          "cursor_blink_interval=0", "update_check_interval=0", "linux_display_server=x11"}) {
        arguments.push_back("-o");
        arguments.push_back(option);
    }
    for (const char* word : {"sh", "-c"}) arguments.push_back(word);
    arguments.push_back(command);
    return arguments;
}

void PrintTo(const GraphicsTerminal& terminal, std::ostream* out) { *out << terminal.name; }

const GraphicsTerminal kTerminals[] = {
    {"xterm", XtermArguments, true, false, 3, false},
    {"kitty", KittyArguments, false, true, 0, true},
};

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

class GraphicsTerminalTest : public ::testing::TestWithParam<GraphicsTerminal> {
protected:
    void SetUp() override {
        const std::string program = GetParam().arguments("")[0];
        if (!OnPath(program)) GTEST_SKIP() << program << " isn't installed";
        if (!fs::exists(testing_support::BuildDir() / "bin" / "campo"))
            GTEST_SKIP() << "campo isn't built";
        session_ = window_test::XSession::Start();
        if (!session_) GTEST_SKIP() << "Xvfb or xdotool isn't installed";
        work_ = window_test::MakeTempFolder("campo-graphics-terminal");
    }
    void TearDown() override {
        if (terminal_ > 0) {
            kill(terminal_, SIGKILL);
            waitpid(terminal_, nullptr, 0);
        }
        // The screenshots stay for a look after a failure, or with CAMPO_KEEP_RUNS.
        if (!work_.empty() && !HasFailure() && !IsSkipped() && !std::getenv("CAMPO_KEEP_RUNS"))
            fs::remove_all(work_);
    }

    // The terminal running campo on the terminal backend with a capture; graphics unset, so the
    // program asks the terminal. The test is skipped where the terminal can't draw.
    void StartTerminal() {
        const fs::path drive = testing_support::CopyReadyDriveC();
        const std::string command =
            "exec env -u CAMPO_TERMINAL_GRAPHICS CAMPO_DISPLAY=terminal CAMPO_CAPTURE=" +
            (work_ / "capture").string() + " CAMPO_DRIVE_C=" + drive.string() +
            " CAMPO_CLOCK=1999-12-25T10:30:00 " +
            (testing_support::BuildDir() / "bin" / "campo").string() + " 2>" +
            (work_ / "stderr").string();
        const std::vector<std::string> arguments = GetParam().arguments(command);
        const fs::path terminal_stderr = work_ / "terminal-stderr";
        terminal_ = fork();
        if (terminal_ == 0) {
            setenv("DISPLAY", session_->display_name().c_str(), 1);
            // Mesa draws in software where there is no graphics card.
            setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
            if (FILE* log = std::fopen(terminal_stderr.c_str(), "w")) dup2(fileno(log), 2);
            testing_support::ExecOrExit(arguments);
        }
        window_ = session_->WaitForWindow(kTitle, seconds(10));
        if (window_ != 0) return;
        const std::string why = window_test::ReadText(terminal_stderr);
        if (GetParam().needs_opengl && waitpid(terminal_, nullptr, WNOHANG) == terminal_) {
            terminal_ = -1;
            if (why.find("OpenGL") != std::string::npos || why.find("GLX") != std::string::npos)
                GTEST_SKIP() << "no OpenGL on the X display: " << why;
        }
        FAIL() << "no terminal window: " << why;
    }

    // Where the picture goes: the backend's rule for the cell size the window shows.
    console::terminal::PicturePlace Place(const Picture& shot) const {
        console::terminal::PlaceLimits limits;
        limits.cell_width = shot.width / kColumns;
        limits.cell_height = shot.height / kRows;
        if (GetParam().keep_last_row) {
            limits.max_width = shot.width;
            limits.max_height = shot.height;
            limits.keep_last_row = true;
        }
        return console::terminal::PlacePicture(kRows, kColumns, limits);
    }

    // Window pixels of the picture's place that show none of the frame's pixels they should.
    int Mismatches(const Picture& frame, const Picture& shot) const {
        const auto place = Place(shot);
        if (frame.width == 0 || shot.width < kColumns || shot.height < kRows)
            return place.width * place.height + 1;
        const int x0 = place.left * (shot.width / kColumns);
        const int y0 = place.top * (shot.height / kRows);
        const int tolerance = GetParam().colour_tolerance;
        auto near = [tolerance](uint32_t want, uint32_t got) {
            for (int shift : {16, 8, 0})
                if (std::abs(int((want >> shift) & 255) - int((got >> shift) & 255)) > tolerance)
                    return false;
            return true;
        };
        // The frame pixels under window pixel i of n: the backend's own scaling takes the first;
        // a terminal that scales may take any.
        auto under = [scales = GetParam().scales_itself](int i, int n, int size, int& first,
                                                         int& last) {
            first = int(int64_t(i) * size / n);
            last = scales ? std::min(size - 1, int((int64_t(i + 1) * size - 1) / n)) : first;
        };
        int wrong = 0;
        for (int y = 0; y < place.height; ++y)
            for (int x = 0; x < place.width; ++x) {
                const uint32_t got = shot.At(x0 + x, y0 + y);
                int fx0, fx1, fy0, fy1;
                under(x, place.width, frame.width, fx0, fx1);
                under(y, place.height, frame.height, fy0, fy1);
                bool found = false;
                for (int fy = fy0; fy <= fy1 && !found; ++fy)
                    for (int fx = fx0; fx <= fx1 && !found; ++fx)
                        found = near(frame.At(fx, fy), got);
                if (!found) ++wrong;
            }
        return wrong;
    }

    // Waits until the window shows the snapshot's PNG; the mismatches at the end.
    int WaitUntilShown(const fs::path& snapshot_txt, Picture& shot) {
        Picture frame;
        int wrong = -1;
        const auto give_up = steady_clock::now() + seconds(10);
        do {
            // The capture may still be writing the file.
            if (frame.width == 0)
                frame = window_test::ReadPng(fs::path(snapshot_txt).replace_extension(".png"));
            shot = session_->Grab(window_);
            wrong = Mismatches(frame, shot);
            if (wrong == 0) break;
            std::this_thread::sleep_for(milliseconds(50));
        } while (steady_clock::now() < give_up);
        Save(shot, snapshot_txt.stem().string() + "-" + GetParam().name + ".png");
        return wrong;
    }

    void Save(const Picture& shot, const std::string& name) const {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = png_uint_32(shot.width);
        image.height = png_uint_32(shot.height);
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb;
        for (uint32_t p : shot.rgb)
            for (int shift : {16, 8, 0}) rgb.push_back(uint8_t(p >> shift));
        png_image_write_to_file(&image, (work_ / name).c_str(), 0, rgb.data(), 0, nullptr);
    }

    std::unique_ptr<window_test::XSession> session_;
    fs::path work_;
    pid_t terminal_ = -1;
    window_test::Window window_ = 0;
};

TEST_P(GraphicsTerminalTest, ThePresentationShowsItsPicturesPixelForPixel) {
    StartTerminal();
    if (IsSkipped() || HasFatalFailure()) return;
    const fs::path capture = work_ / "capture";
    Picture shot;
    // The presenter's screen, mode 12, during its pause of three seconds.
    const fs::path presenter = window_test::WaitForSnapshotWith(capture, "mode 12", seconds(10));
    ASSERT_FALSE(presenter.empty()) << window_test::ReadText(work_ / "stderr");
    EXPECT_EQ(WaitUntilShown(presenter, shot), 0) << "screenshots in " << work_;
    // The title over the picture, mode 13, waiting for a key.
    const fs::path title = window_test::WaitForSnapshotWith(capture, "mode 13", seconds(15));
    ASSERT_FALSE(title.empty());
    EXPECT_EQ(WaitUntilShown(title, shot), 0) << "screenshots in " << work_;
    // A key: the main menu's title screen, text again, with no pixel of the picture left.
    session_->Focus(window_);
    ASSERT_TRUE(session_->XdoTool({"type", "x"}));
    ASSERT_FALSE(window_test::WaitForSnapshotWith(capture, "mode 9", seconds(10)).empty());
    const Picture picture = window_test::ReadPng(fs::path(title).replace_extension(".png"));
    const auto place = Place(shot);
    int left_over = place.width * place.height;
    for (auto give_up = steady_clock::now() + seconds(5);
         left_over > place.width * place.height / 50 && steady_clock::now() < give_up;) {
        std::this_thread::sleep_for(milliseconds(50));
        shot = session_->Grab(window_);
        left_over = place.width * place.height - Mismatches(picture, shot);
    }
    Save(shot, std::string("main-menu-") + GetParam().name + ".png");
    EXPECT_LE(left_over, place.width * place.height / 50) << "screenshots in " << work_;
}

INSTANTIATE_TEST_SUITE_P(RealTerminals, GraphicsTerminalTest, ::testing::ValuesIn(kTerminals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
