// The presentation in a real xterm with sixel graphics (started as a VT340) on a private X
// display: the window's pixels, screenshotted, against the capture's PNG of the same run,
// scaled to where the picture goes, colour for colour within the rounding of sixel's percent
// colours.

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "console/backends/terminal/picture_place.h"
#include "tests/support/headless_run.h"
#include "tests/window/windowed_program.h"
#include "tests/window/x_session.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono;
using window_test::Picture;

constexpr int kColumns = 80, kRows = 30;
constexpr const char* kTitle = "campo-sixel";

bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

class XtermSixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!OnPath("xterm")) GTEST_SKIP() << "xterm isn't installed";
        if (!fs::exists(testing_support::BuildDir() / "bin" / "campo"))
            GTEST_SKIP() << "campo isn't built";
        session_ = window_test::XSession::Start();
        if (!session_) GTEST_SKIP() << "Xvfb or xdotool isn't installed";
        work_ = window_test::MakeTempFolder("campo-xterm");
    }
    void TearDown() override {
        if (xterm_ > 0) {
            kill(xterm_, SIGKILL);
            waitpid(xterm_, nullptr, 0);
        }
        // The screenshots stay for a look after a failure, or with CAMPO_KEEP_RUNS.
        if (!work_.empty() && !HasFailure() && !std::getenv("CAMPO_KEEP_RUNS"))
            fs::remove_all(work_);
    }

    // xterm as a VT340 with no border, so cells start at the window's corner, running campo on
    // the terminal backend with a capture.
    void StartXterm() {
        const fs::path drive = testing_support::CopyReadyDriveC();
        const std::string command =
            "exec env CAMPO_DISPLAY=terminal CAMPO_CAPTURE=" + (work_ / "capture").string() +
            " CAMPO_DRIVE_C=" + drive.string() + " CAMPO_CLOCK=1999-12-25T10:30:00 " +
            (testing_support::BuildDir() / "bin" / "campo").string() + " 2>" +
            (work_ / "stderr").string();
        const std::string geometry = std::to_string(kColumns) + "x" + std::to_string(kRows);
        xterm_ = fork();
        if (xterm_ == 0) {
            setenv("DISPLAY", session_->display_name().c_str(), 1);
            execlp("xterm", "xterm", "-ti", "vt340", "-b", "0", "-fa", "DejaVu Sans Mono", "-fs",
                   "9", "-geometry", geometry.c_str(), "-T", kTitle, "-xrm",
                   "XTerm*cursorBlink: false", "-e", "sh", "-c", command.c_str(),
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        window_ = session_->WaitForWindow(kTitle, seconds(10));
        ASSERT_NE(window_, 0u) << "no xterm window";
    }

    // Where the picture goes: the backend's rule for the cell size the window shows.
    console::terminal::PicturePlace Place(const Picture& shot) const {
        console::terminal::PlaceLimits limits;
        limits.cell_width = shot.width / kColumns;
        limits.cell_height = shot.height / kRows;
        limits.max_width = shot.width;
        limits.max_height = shot.height;
        limits.keep_last_row = true;
        return console::terminal::PlacePicture(kRows, kColumns, limits);
    }

    // Window pixels of the picture's place that differ from the frame scaled to it.
    int Mismatches(const Picture& frame, const Picture& shot) const {
        const auto place = Place(shot);
        if (frame.width == 0 || shot.width < kColumns || shot.height < kRows)
            return place.width * place.height + 1;
        const int x0 = place.left * (shot.width / kColumns);
        const int y0 = place.top * (shot.height / kRows);
        int wrong = 0;
        for (int y = 0; y < place.height; ++y)
            for (int x = 0; x < place.width; ++x) {
                const uint32_t want =
                    frame.At(x * frame.width / place.width, y * frame.height / place.height);
                const uint32_t got = shot.At(x0 + x, y0 + y);
                for (int shift : {16, 8, 0})
                    if (std::abs(int((want >> shift) & 255) - int((got >> shift) & 255)) > 3) {
                        ++wrong;
                        break;
                    }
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
        Save(shot, snapshot_txt.stem().string() + "-xterm.png");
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
    pid_t xterm_ = -1;
    window_test::Window window_ = 0;
};

TEST_F(XtermSixelTest, ThePresentationShowsItsPicturesPixelForPixel) {
    StartXterm();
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
    Save(shot, "main-menu-xterm.png");
    EXPECT_LE(left_over, place.width * place.height / 50) << "screenshots in " << work_;
}

}  // namespace
