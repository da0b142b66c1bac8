// The module frame and the invalid-option notice, pixel for pixel and cell for cell.

#include "common/module_frame.h"
#include "console/console.h"
#include "tests/console/console_fixture.h"

namespace {

class FrameTest : public ConsoleTest {
protected:
    void SetUp() override {
        setenv("CAMPO_CLOCK", "1999-12-25T10:30:00", 1);
        Start();
        SetScreenMode(9);
    }
    std::string Text(int row, int column, int length) {
        std::string out;
        for (int c = column; c < column + length; ++c)
            out += char(machine().screen.CellAt(row, c).character);
        return out;
    }
    int Foreground(int row, int column) { return machine().screen.CellAt(row, column).foreground; }
};

TEST_F(FrameTest, LinesOfTheFrameInCyan) {
    ModuleFrame();
    const std::pair<int, int> on_lines[] = {{10, 10},   {629, 10},  {629, 339}, {10, 339},
                                            {300, 31},  {629, 31},  {10, 295},  {629, 300},
                                            {200, 300}, {200, 338}, {440, 338}};
    for (auto [x, y] : on_lines) EXPECT_EQ(Pixel(x, y), 3) << x << "," << y;
    EXPECT_EQ(Pixel(200, 339), 3);  // the divider meets the bottom line
    EXPECT_EQ(Pixel(300, 296), 0);
    EXPECT_EQ(Pixel(9, 10), 0);
    EXPECT_EQ(Pixel(630, 10), 0);
}

TEST_F(FrameTest, MainMenuHeader) {
    ModuleFrame();
    EXPECT_EQ(Text(2, 4, 13), "CampoMAX  1.0");
    EXPECT_EQ(Foreground(2, 4), 14);
    EXPECT_EQ(Text(2, 23, 39), std::string("UTILIDADES TOPOGRÁFICAS Y CARTOGRÁFICAS"_cp850));
    EXPECT_EQ(Foreground(2, 23), 11);
    EXPECT_EQ(Text(2, 68, 10), "12-25-1999");
    EXPECT_EQ(Foreground(2, 68), 7);
    EXPECT_EQ(ForegroundColor(), 3);
    EXPECT_EQ(BackgroundColor(), 0);
}

TEST_F(FrameTest, ModuleHeaderFillsColumns18To28AndTheTitleStartsAt30) {
    ModuleFrame(0, "Shell de MS-DOS");
    EXPECT_EQ(Text(2, 18, 11), std::string("/ Módulo 0:"_cp850));
    EXPECT_EQ(machine().screen.CellAt(2, 29).has_text, false);
    EXPECT_EQ(Text(2, 30, 15), "Shell de MS-DOS");
    EXPECT_EQ(Foreground(2, 30), 11);
}

TEST_F(FrameTest, ALongTitleIsCoveredByTheDate) {
    ModuleFrame(0, std::string(45, 'T'));
    EXPECT_EQ(Text(2, 30, 38), std::string(38, 'T'));
    EXPECT_EQ(Text(2, 68, 10), "12-25-1999");
}

TEST_F(FrameTest, DrawingTheFrameTwiceChangesNothing) {
    ModuleFrame();
    auto pixels = machine().screen.Pixels();
    auto cells = machine().screen.Cells();
    ModuleFrame();
    EXPECT_EQ(machine().screen.Pixels(), pixels);
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(machine().screen.Cells()[i].character, cells[i].character);
        EXPECT_EQ(machine().screen.Cells()[i].has_text, cells[i].has_text);
    }
}

TEST_F(FrameTest, NoticeShowsForOneSecondThenIsWiped) {
    Start("{WAIT 5}x");
    SetScreenMode(9);
    ModuleFrame();
    double start = Now();
    InvalidOptionNotice();
    EXPECT_DOUBLE_EQ(Now() - start, 1.0);
    EXPECT_EQ(Text(23, 33, 16), std::string(16, ' '));
    EXPECT_EQ(Foreground(23, 33), 13);
    EXPECT_EQ(ForegroundColor(), 3);
}

TEST_F(FrameTest, AKeyDuringTheNoticeEndsItAndStaysForTheCaller) {
    Start("{WAIT 0.3}7");
    SetScreenMode(9);
    InvalidOptionNotice();
    EXPECT_DOUBLE_EQ(Now(), 0.3);
    EXPECT_EQ(PollKey(), "7");
}

}  // namespace
