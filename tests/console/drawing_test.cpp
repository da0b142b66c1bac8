// Lines, styles, boxes and paths at exact pixels.

#include "console/console.h"
#include "tests/console/console_fixture.h"

namespace {

using DrawingTest = ConsoleTest;

TEST_F(DrawingTest, StyleWordStartsAtBit15AndRepeatsEvery16Pixels) {
    SetScreenMode(12);
    DrawLine(0, 0, 19, 0, 5, LineShape::Line, 0xF0F0);
    std::string row;
    for (int x = 0; x < 20; ++x) row += Pixel(x, 0) ? '#' : '.';
    EXPECT_EQ(row, "####....####....####");
}

TEST_F(DrawingTest, ClearStyleBitsLeaveWhatWasThere) {
    SetScreenMode(13);
    DrawLine(100, 10, 100, 25, 7, LineShape::Line, 0xFFFF);
    DrawLine(100, 10, 100, 25, 9, LineShape::Line, 0x8001);  // first and sixteenth pixel only
    EXPECT_EQ(Pixel(100, 10), 9);
    EXPECT_EQ(Pixel(100, 11), 7);
    EXPECT_EQ(Pixel(100, 24), 7);
    EXPECT_EQ(Pixel(100, 25), 9);
}

TEST_F(DrawingTest, ColourBeyondTheModeTakesItsLowBits) {
    SetScreenMode(13);
    DrawLine(0, 0, 0, 0, 9000, LineShape::Line);
    EXPECT_EQ(Pixel(0, 0), 40);
    SetScreenMode(12);
    DrawLine(0, 0, 0, 0, 19, LineShape::Line);
    EXPECT_EQ(Pixel(0, 0), 3);
}

TEST_F(DrawingTest, FilledBoxIsClippedToTheScreen) {
    SetScreenMode(13);
    DrawLine(-5, -5, 319, 199, 4, LineShape::FilledBox);
    EXPECT_EQ(Pixel(0, 0), 4);
    EXPECT_EQ(Pixel(319, 199), 4);
    DrawLine(10, 10, 12, 12, 6, LineShape::Box);
    EXPECT_EQ(Pixel(10, 10), 6);
    EXPECT_EQ(Pixel(12, 11), 6);
    EXPECT_EQ(Pixel(11, 11), 4);  // the inside of a box stays
}

TEST_F(DrawingTest, AccentPathSetsItsSixPixelsAndEndsBesideItsStart) {
    SetScreenMode(13);
    SetColor(1);
    PlotPoint(184, 100);
    DrawPath("g2;r1;e2");
    int lit = 0;
    for (int y = 95; y < 110; ++y)
        for (int x = 175; x < 195; ++x) lit += Pixel(x, y) == 1;
    EXPECT_EQ(lit, 6);
    for (auto [x, y] :
         {std::pair{184, 100}, {185, 100}, {183, 101}, {184, 101}, {182, 102}, {183, 102}})
        EXPECT_EQ(Pixel(x, y), 1) << x << "," << y;
    EXPECT_EQ(machine().screen.graphics_x, 185);
    EXPECT_EQ(machine().screen.graphics_y, 100);
}

TEST_F(DrawingTest, RectanglePathReachesItsCornersAndReturns) {
    SetScreenMode(9);
    SetColor(3);
    PlotPoint(10, 10);
    DrawPath("r619 d329 l619 u329");
    for (auto [x, y] : {std::pair{10, 10}, {629, 10}, {629, 339}, {10, 339}, {320, 10}, {10, 200}})
        EXPECT_EQ(Pixel(x, y), 3) << x << "," << y;
    EXPECT_EQ(Pixel(11, 11), 0);
    EXPECT_EQ(machine().screen.graphics_x, 10);
    EXPECT_EQ(machine().screen.graphics_y, 10);
}

TEST_F(DrawingTest, PathCountsDefaultToOneAndUnknownLettersAreSkipped) {
    SetScreenMode(13);
    SetColor(2);
    PlotPoint(50, 50);
    DrawPath("r ; z d");
    EXPECT_EQ(Pixel(51, 50), 2);
    EXPECT_EQ(Pixel(51, 51), 2);
    EXPECT_EQ(machine().screen.graphics_y, 51);
}

}  // namespace
