#include <gtest/gtest.h>

#include "console/backends/terminal/terminal_colour.h"
#include "console/backends/terminal/tmux_colours.h"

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

TEST(TerminalColour, DepthFromTheEnvironmentTerminfoAndTmux) {
    struct Case {
        ColourClues clues;
        ColourDepth depth;
    };
    auto env = [](const char* colorterm, const char* term, int colours, bool rgb = false,
                  std::optional<bool> tmux = std::nullopt) {
        return ColourClues{.colorterm = colorterm,
                           .term = term,
                           .terminfo_colours = colours,
                           .terminfo_rgb = rgb,
                           .tmux_client_rgb = tmux};
    };
    const Case cases[] = {
        {env("truecolor", "xterm", 8), ColourDepth::TrueColour},
        {env("24bit", nullptr, 0), ColourDepth::TrueColour},
        {env(nullptr, "xterm-direct", 8, true), ColourDepth::TrueColour},  // terminfo's RGB
        {env(nullptr, "xterm-256color", 0), ColourDepth::Indexed256},
        {env(nullptr, "screen", 256), ColourDepth::Indexed256},
        {env(nullptr, "linux", 8), ColourDepth::Sixteen},
        {env(nullptr, nullptr, 0), ColourDepth::Sixteen},
        // In tmux, what tmux says of the terminal it draws on wins over an inherited COLORTERM
        // and over tmux's own terminfo entry.
        {env(nullptr, "tmux-256color", 256, false, true), ColourDepth::TrueColour},
        {env("truecolor", "tmux-256color", 256, false, false), ColourDepth::Indexed256},
        {env("truecolor", "screen", 8, false, false), ColourDepth::Sixteen},
        // No answer from tmux: the other clues as outside it.
        {env("truecolor", "tmux-256color", 256), ColourDepth::TrueColour},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DetectColourDepth(c.clues), c.depth)
            << (c.clues.colorterm ? c.clues.colorterm : "-") << " "
            << (c.clues.term ? c.clues.term : "-") << " " << c.clues.terminfo_colours;
}

TEST(TerminalColour, RgbInTmuxsFeatureList) {
    EXPECT_EQ(RgbInFeatureList("256,RGB,bpaste,clipboard,title\n"), true);
    EXPECT_EQ(RgbInFeatureList("RGB"), true);
    EXPECT_EQ(RgbInFeatureList("256,bpaste,clipboard,ccolour\n"), false);
    EXPECT_EQ(RgbInFeatureList("256,RGBX,xRGB"), false);
    EXPECT_EQ(RgbInFeatureList("\n"), std::nullopt);  // no client attached
    EXPECT_EQ(RgbInFeatureList(""), std::nullopt);
}

TEST(TerminalColour, SgrNamesOnlyWhatChanges) {
    std::string out;
    TermColour fg = OwnColourOfVga(13), bg = NearestColour({1, 2, 3}, ColourDepth::TrueColour);
    AppendSgr(out, &fg, &bg);
    AppendSgr(out, nullptr, &fg);
    EXPECT_EQ(out, "\x1b[95;48;2;1;2;3m\x1b[105m");
}

}  // namespace
