// The picture of the presentation in a terminal of 256 or 16 colours: its colour table is
// mostly dull browns and greens of a relief, which must stay browns and greens rather than
// become the greys (or pinks) that are nearer in plain distance.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "console/backends/terminal/colour_match.h"
#include "console/backends/terminal/terminal_colour.h"
#include "tests/support/headless_run.h"

namespace {

using namespace console::terminal;

// How the terminal shows each entry of xterm's table and of the usual 16 colours.
Rgb8 Shown(TermColour colour) {
    if (colour.kind == TermColour::Kind::Rgb) return colour.rgb;
    constexpr uint8_t kLevels[6] = {0, 95, 135, 175, 215, 255};
    constexpr Rgb8 kAnsi[16] = {{0, 0, 0},     {170, 0, 0},    {0, 170, 0},    {170, 85, 0},
                                {0, 0, 170},   {170, 0, 170},  {0, 170, 170},  {170, 170, 170},
                                {85, 85, 85},  {255, 85, 85},  {85, 255, 85},  {255, 255, 85},
                                {85, 85, 255}, {255, 85, 255}, {85, 255, 255}, {255, 255, 255}};
    if (colour.kind == TermColour::Kind::Own16) return kAnsi[colour.index];
    if (colour.index < 16) return kAnsi[colour.index];
    if (colour.index >= 232) {
        const uint8_t level = uint8_t(8 + 10 * (colour.index - 232));
        return {level, level, level};
    }
    const int i = colour.index - 16;
    return {kLevels[i / 36], kLevels[i / 6 % 6], kLevels[i % 6]};
}

// The picture's colour table as the colour table of the screen holds it: 6 bits a component.
std::vector<Rgb8> PictureColours() {
    const auto file = testing_support::BuildDir() / "drive-c/CAMPO/DATOS/IMAG/PLANILOG.GIF";
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> gif((std::istreambuf_iterator<char>(in)), {});
    std::vector<Rgb8> colours;
    if (gif.size() < 13 || !(gif[10] & 0x80)) return colours;
    const size_t entries = size_t(2) << (gif[10] & 7);
    for (size_t i = 0; i < entries && 13 + 3 * i + 2 < gif.size(); ++i) {
        const uint8_t* rgb = &gif[13 + 3 * i];
        colours.push_back(
            ToRgb8({uint8_t(rgb[0] >> 2), uint8_t(rgb[1] >> 2), uint8_t(rgb[2] >> 2)}));
    }
    return colours;
}

double HueDegrees(Oklab c) { return std::atan2(c.b, c.a) * 180 / M_PI; }

double HueDifference(Oklab x, Oklab y) {
    const double d = std::fabs(HueDegrees(x) - HueDegrees(y));
    return d > 180 ? 360 - d : d;
}

// A colour a person sees as coloured, not grey (an Oklab chroma from 0.06 on: a dull olive;
// from 0.09 a plain brown, red or blue), and one that reads as grey (below 0.025: xterm's greys
// are 0). The 16 colours have no dull ones, so only the plain colours must keep one there.
constexpr float kColourful = 0.06f, kPlainColour = 0.09f, kGreyish = 0.025f;

TEST(PictureColours, ColourfulEntriesKeepTheirHueIn256AndStayColouredIn16) {
    const std::vector<Rgb8> colours = PictureColours();
    ASSERT_EQ(colours.size(), 256u) << "the ready drive C's picture isn't built";
    int colourful = 0;
    for (Rgb8 rgb : colours) {
        const Oklab wanted = ToOklab(rgb);
        if (Chroma(wanted) < kColourful) continue;
        ++colourful;
        const auto name = ::testing::Message()
                          << int(rgb.red) << "," << int(rgb.green) << "," << int(rgb.blue);
        const Oklab in_256 = ToOklab(Shown(NearestColour(rgb, ColourDepth::Indexed256)));
        EXPECT_GE(Chroma(in_256), kGreyish) << name << " turns grey in 256 colours";
        EXPECT_LE(HueDifference(wanted, in_256), 30) << name << " changes hue in 256 colours";
        const Oklab in_16 = ToOklab(Shown(NearestColour(rgb, ColourDepth::Sixteen)));
        if (Chroma(wanted) >= kPlainColour) {
            EXPECT_GE(Chroma(in_16), kGreyish) << name << " turns grey in 16 colours";
            EXPECT_LE(HueDifference(wanted, in_16), 45) << name << " changes hue in 16 colours";
        }
    }
    EXPECT_GT(colourful, 40);  // the picture is a coloured one
}

}  // namespace
