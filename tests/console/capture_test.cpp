// The capture folder: events, snapshots on waits with a changed screen, numbering that goes on
// from what is there, and the indexed PNG.

#include <png.h>

#include <fstream>

#include "console/console.h"
#include "tests/console/console_fixture.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

class CaptureTest : public ConsoleTest {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("campo-capture-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::vector<std::string> Events() {
        std::ifstream in(folder_ / "events.log");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    fs::path folder_;
};

TEST_F(CaptureTest, SnapshotsAtWaitsWithAChangedScreenOnly) {
    Start("ab", folder_);
    SetScreenMode(9);
    Locate(3, 5);
    PrintText("Hola");
    WaitKey();  // 0001
    WaitKey();  // unchanged: none
    Beep();
    EXPECT_THROW(WaitKey(), ProgramEnded);  // the script ran out: a final snapshot only if changed
    std::vector<std::string> expected = {"test START", "test MODE 9", "test SNAPSHOT 0001",
                                         "test BEEP", "test END 3"};
    EXPECT_EQ(Events(), expected);
    auto snapshot = testing_support::ReadSnapshot(folder_ / "0001.txt");
    EXPECT_EQ(snapshot.mode, 9);
    EXPECT_EQ(snapshot.rows, 25);
    EXPECT_EQ(snapshot.columns, 80);
    EXPECT_EQ(snapshot.TextAt(3, 5, 4), "Hola");
    EXPECT_EQ(snapshot.ForegroundAt(3, 5), '7');
    EXPECT_EQ(snapshot.BackgroundAt(3, 5), '0');
    EXPECT_EQ(snapshot.ForegroundAt(3, 4), '.');
    EXPECT_EQ(snapshot.TextAt(1, 1, 3), "   ");
}

TEST_F(CaptureTest, NumberingGoesOnFromTheSnapshotsAlreadyThere) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "0007.txt") << "x";
    Start("", folder_);
    PrintText("x");
    EXPECT_THROW(EndProgram(), ProgramEnded);
    EXPECT_TRUE(fs::exists(folder_ / "0008.txt"));
    EXPECT_TRUE(fs::exists(folder_ / "0008.png"));
    EXPECT_EQ(Events().back(), "test END 0");
}

TEST_F(CaptureTest, TextCellsShowTheirColoursAndColoursAbove15AsStars) {
    Start("", folder_);
    SetScreenMode(13);
    SetColor(200, 17);
    PrintText("A");
    SetColor(15, 0);
    PrintText("é"_cp850);
    EXPECT_THROW(EndProgram(), ProgramEnded);
    auto snapshot = testing_support::ReadSnapshot(folder_ / "0001.txt");
    EXPECT_EQ(snapshot.columns, 40);
    EXPECT_EQ(snapshot.CharAt(1, 1), "A");
    EXPECT_EQ(snapshot.CharAt(1, 2), "é");
    EXPECT_EQ(snapshot.ForegroundAt(1, 1), '*');
    EXPECT_EQ(snapshot.BackgroundAt(1, 1), '*');
    EXPECT_EQ(snapshot.ForegroundAt(1, 2), 'f');
}

TEST_F(CaptureTest, PngIsIndexedWithTheColourTableAsShown) {
    Start("", folder_);
    SetScreenMode(13);
    PortOut(0x3C8, 7);
    PortOut(0x3C9, 63);
    PortOut(0x3C9, 16);
    PortOut(0x3C9, 1);
    DrawLine(3, 2, 3, 2, 7);
    EXPECT_THROW(EndProgram(), ProgramEnded);

    FILE* file = std::fopen((folder_ / "0001.png").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    EXPECT_EQ(png_get_image_width(png, info), 320u);
    EXPECT_EQ(png_get_image_height(png, info), 200u);
    EXPECT_EQ(png_get_color_type(png, info), PNG_COLOR_TYPE_PALETTE);
    png_colorp palette;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    EXPECT_EQ(count, 256);
    EXPECT_EQ(palette[7].red, 255);
    EXPECT_EQ(palette[7].green, 65);
    EXPECT_EQ(palette[7].blue, 4);
    std::vector<png_byte> row(320);
    png_read_row(png, row.data(), nullptr);
    png_read_row(png, row.data(), nullptr);
    png_read_row(png, row.data(), nullptr);
    EXPECT_EQ(row[3], 7);
    EXPECT_EQ(row[4], 0);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
}

TEST_F(CaptureTest, CellsWithoutTextShowTheLinesThatCrossThem) {
    Start("", folder_);
    SetScreenMode(9);
    SetColor(3, 0);
    PlotPoint(10, 10);
    DrawPath("r619 d329 l619 u329");
    PlotPoint(10, 300);
    DrawPath("r619");
    PlotPoint(200, 300);
    DrawPath("d38");
    DrawLine(400, 100, 420, 120, 5, LineShape::FilledBox);
    EXPECT_THROW(EndProgram(), ProgramEnded);
    auto s = testing_support::ReadSnapshot(folder_ / "0001.txt");
    EXPECT_EQ(s.CharAt(1, 2), "┌");
    EXPECT_EQ(s.CharAt(1, 3), "─");
    EXPECT_EQ(s.CharAt(1, 79), "┐");
    EXPECT_EQ(s.CharAt(10, 2), "│");
    EXPECT_EQ(s.CharAt(25, 2), "└");
    EXPECT_EQ(s.CharAt(25, 79), "┘");
    EXPECT_EQ(s.CharAt(22, 2), "├");
    EXPECT_EQ(s.CharAt(22, 26), "┬");
    EXPECT_EQ(s.CharAt(25, 26), "┴");
    EXPECT_EQ(s.CharAt(22, 79), "┤");
    EXPECT_EQ(s.CharAt(5, 5), " ");
    EXPECT_EQ(s.CharAt(9, 52), "░");
}

}  // namespace
