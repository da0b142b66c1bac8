#include <gtest/gtest.h>

#include "console/backends/terminal/terminal_colour.h"

namespace {

using namespace console::terminal;

TEST(TerminalColour, VgaColoursMapOntoTheTerminalsOwnSixteen) {
    // VGA: 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown; ANSI: 1 red, 2 green, 3 yellow,
    // 4 blue, 5 magenta, 6 cyan. The bright half keeps the same order.
    constexpr uint8_t kAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (uint8_t vga = 0; vga < 16; ++vga) {
        TermColour colour = OwnColourOfVga(vga);
        EXPECT_EQ(colour.kind, TermColour::Kind::Own16);
        EXPECT_EQ(colour.index, kAnsi[vga]) << int(vga);
    }
}

TEST(TerminalColour, ColoursOfXtermsTableFindThemselves) {
    constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    for (int i = 0; i < 216; ++i) {
        Rgb8 rgb{kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]};
        EXPECT_EQ(NearestColour(rgb, ColourDepth::Indexed256).index, 16 + i) << i;
    }
    for (int i = 0; i < 24; ++i) {
        const uint8_t level = uint8_t(8 + 10 * i);
        if (level == 95 || level == 135 || level == 175 || level == 215)
            continue;  // also in the cube
        EXPECT_EQ(NearestColour({level, level, level}, ColourDepth::Indexed256).index, 232 + i)
            << i;
    }
    EXPECT_EQ(NearestColour({250, 80, 80}, ColourDepth::Sixteen).index, 9);  // bright red
}

TEST(TerminalColour, DepthFromTheEnvironment) {
    EXPECT_EQ(DetectColourDepth("truecolor", "xterm", 8), ColourDepth::TrueColour);
    EXPECT_EQ(DetectColourDepth("24bit", nullptr, 0), ColourDepth::TrueColour);
    EXPECT_EQ(DetectColourDepth(nullptr, "xterm-256color", 0), ColourDepth::Indexed256);
    EXPECT_EQ(DetectColourDepth(nullptr, "screen", 256), ColourDepth::Indexed256);
    EXPECT_EQ(DetectColourDepth(nullptr, "linux", 8), ColourDepth::Sixteen);
    EXPECT_EQ(DetectColourDepth(nullptr, nullptr, 0), ColourDepth::Sixteen);
}

TEST(TerminalColour, SgrNamesOnlyWhatChanges) {
    std::string out;
    TermColour fg = OwnColourOfVga(13), bg = NearestColour({1, 2, 3}, ColourDepth::TrueColour);
    AppendSgr(out, &fg, &bg);
    AppendSgr(out, nullptr, &fg);
    EXPECT_EQ(out, "\x1b[95;48;2;1;2;3m\x1b[105m");
}

}  // namespace
