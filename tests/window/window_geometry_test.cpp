#include "console/backends/window/window_geometry.h"

#include <gtest/gtest.h>

namespace console::window {

void PrintTo(const Rect& r, std::ostream* out) {
    *out << r.width << "x" << r.height << "+" << r.x << "+" << r.y;
}

namespace {

TEST(PictureRect, TakesTheLargestWholeMultipleAndCentresIt) {
    struct Case {
        int width, height;
        Rect expected;
    };
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 960, {0, 0, 1280, 960}},
        {1279, 960, {319, 240, 640, 480}},  // one pixel short of scale 2
        {800, 600, {80, 60, 640, 480}},
        {1920, 1080, {320, 60, 1280, 960}},  // a wide screen: bars left and right
        {2000, 1500, {40, 30, 1920, 1440}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PictureRect(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

TEST(PictureRect, AWindowSmallerThanOneMultipleStillGetsA4By3Picture) {
    EXPECT_EQ(PictureRect(400, 300), (Rect{0, 0, 400, 300}));
    EXPECT_EQ(PictureRect(400, 200), (Rect{67, 0, 266, 200}));
    EXPECT_EQ(PictureRect(320, 400), (Rect{0, 80, 320, 240}));
    EXPECT_EQ(PictureRect(0, 0), (Rect{}));
}

TEST(InitialScale, LeavesRoomForATitleBar) {
    EXPECT_EQ(InitialScale(1280, 1024), 2);
    EXPECT_EQ(InitialScale(1280, 1000), 1);  // 960 plus a title bar doesn't fit
    EXPECT_EQ(InitialScale(1920, 1080), 2);
    EXPECT_EQ(InitialScale(3840, 2160), 4);
    EXPECT_EQ(InitialScale(800, 480), 1);  // never below one
}

// Every window pixel of the picture shows the frame pixel its centre falls on, and MapToWindow
// gives exactly the window pixels that show a frame pixel: checked for every pixel of every
// mode at several picture sizes, the stretched 350 and 200 lines included.
TEST(MapToWindow, AgreesWithCentreSamplingForEveryPixel) {
    const Rect pictures[] = {
        {0, 0, 640, 480}, {10, 20, 1280, 960}, {0, 0, 1920, 1440}, {67, 0, 266, 200}};
    for (int mode_number : {9, 12, 13}) {
        const ModeInfo& mode = ModeInfoFor(mode_number);
        for (const Rect& picture : pictures) {
            for (int x = 0; x < mode.width; ++x) {
                Rect span = MapToWindow(picture, mode, x, 0, x + 1, 1);
                for (int p = span.x; p < span.x + span.width; ++p)
                    ASSERT_EQ(int((p - picture.x + 0.5) * mode.width / picture.width), x)
                        << mode_number;
                Rect next = MapToWindow(picture, mode, x + 1, 0, x + 2, 1);
                ASSERT_EQ(span.x + span.width, next.x) << "gap or overlap after column " << x;
            }
            for (int y = 0; y < mode.height; ++y) {
                Rect span = MapToWindow(picture, mode, 0, y, 1, y + 1);
                for (int p = span.y; p < span.y + span.height; ++p)
                    ASSERT_EQ(int((p - picture.y + 0.5) * mode.height / picture.height), y)
                        << mode_number;
            }
            Rect whole = MapToWindow(picture, mode, 0, 0, mode.width, mode.height);
            EXPECT_EQ(whole, picture) << mode_number;
        }
    }
}

TEST(PrescaleSize, IsAWholeMultipleOfTheModeFromTwiceItsSizeOn) {
    const ModeInfo& mode9 = ModeInfoFor(9);
    const ModeInfo& mode12 = ModeInfoFor(12);
    const ModeInfo& mode13 = ModeInfoFor(13);
    // 350 lines on 960: three times over, smoothed down, so each line is 2.74 pixels thick.
    EXPECT_EQ(PrescaleSize(mode9, {0, 0, 1280, 960}), (Rect{0, 0, 1280, 1050}));
    EXPECT_EQ(PrescaleSize(mode9, {0, 0, 1920, 1440}), (Rect{0, 0, 1920, 1750}));
    EXPECT_EQ(PrescaleSize(mode13, {0, 0, 1280, 960}), (Rect{0, 0, 1280, 1000}));
    // A whole multiple already: drawn straight.
    EXPECT_EQ(PrescaleSize(mode12, {0, 0, 1280, 960}), (Rect{0, 0, 1280, 960}));
    // Less than twice the mode: plain stretching.
    EXPECT_EQ(PrescaleSize(mode9, {80, 60, 640, 480}), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(PrescaleSize(mode13, {67, 0, 266, 200}), (Rect{0, 0, 266, 200}));
}

TEST(CursorPixels, AreTheTwoBottomLinesOfTheCell) {
    EXPECT_EQ(CursorPixels(ModeInfoFor(9), 1, 1), (Rect{0, 12, 8, 2}));
    EXPECT_EQ(CursorPixels(ModeInfoFor(9), 25, 80), (Rect{632, 348, 8, 2}));
    EXPECT_EQ(CursorPixels(ModeInfoFor(12), 30, 1), (Rect{0, 478, 8, 2}));
    EXPECT_EQ(CursorPixels(ModeInfoFor(13), 2, 10), (Rect{72, 14, 8, 2}));
    // A cursor past the last column (before a wrap) stays on the screen.
    EXPECT_EQ(CursorPixels(ModeInfoFor(9), 3, 81), (Rect{632, 40, 8, 2}));
}

}  // namespace
}  // namespace console::window
