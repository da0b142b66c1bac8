#include "console/backends/terminal/terminal_colour.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace console::terminal {

namespace {

// The usual look of the 16 ANSI colours (VGA's), in ANSI order: red before blue.
constexpr std::array<Rgb8, 16> kAnsiLook = {{{0, 0, 0},
                                             {170, 0, 0},
                                             {0, 170, 0},
                                             {170, 85, 0},
                                             {0, 0, 170},
                                             {170, 0, 170},
                                             {0, 170, 170},
                                             {170, 170, 170},
                                             {85, 85, 85},
                                             {255, 85, 85},
                                             {85, 255, 85},
                                             {255, 255, 85},
                                             {85, 85, 255},
                                             {255, 85, 255},
                                             {85, 255, 255},
                                             {255, 255, 255}}};
constexpr std::array<uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int Distance(Rgb8 a, Rgb8 b) {
    int dr = a.red - b.red, dg = a.green - b.green, db = a.blue - b.blue;
    // Weighted towards green, as the eye is.
    return 2 * dr * dr + 4 * dg * dg + 3 * db * db;
}

int NearestCubeStep(uint8_t v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(kCubeLevels[i] - v) < std::abs(kCubeLevels[best] - v)) best = i;
    return best;
}

// xterm's 256 colours beyond the first 16: a 6×6×6 cube, then 24 greys.
uint8_t Nearest256(Rgb8 rgb) {
    int r = NearestCubeStep(rgb.red), g = NearestCubeStep(rgb.green), b = NearestCubeStep(rgb.blue);
    Rgb8 cube{kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]};
    int grey_step = std::clamp((int(rgb.red) + rgb.green + rgb.blue) / 3 - 8 + 5, 0, 239) / 10;
    uint8_t grey_level = uint8_t(8 + 10 * std::min(grey_step, 23));
    Rgb8 grey{grey_level, grey_level, grey_level};
    if (Distance(grey, rgb) < Distance(cube, rgb)) return uint8_t(232 + std::min(grey_step, 23));
    return uint8_t(16 + 36 * r + 6 * g + b);
}

uint8_t Nearest16(Rgb8 rgb) {
    uint8_t best = 0;
    for (uint8_t i = 1; i < 16; ++i)
        if (Distance(kAnsiLook[i], rgb) < Distance(kAnsiLook[best], rgb)) best = i;
    return best;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

enum class ColourPlane { Foreground, Background };

void AppendColour(std::string& out, TermColour colour, ColourPlane plane) {
    const bool foreground = plane == ColourPlane::Foreground;
    switch (colour.kind) {
        case TermColour::Kind::Own16: {
            int base = colour.index < 8 ? (foreground ? 30 : 40) : (foreground ? 90 : 100);
            AppendNumber(out, base + (colour.index & 7));
            return;
        }
        case TermColour::Kind::Indexed256:
            out += foreground ? "38;5;" : "48;5;";
            AppendNumber(out, colour.index);
            return;
        case TermColour::Kind::Rgb:
            out += foreground ? "38;2;" : "48;2;";
            AppendNumber(out, colour.rgb.red);
            out += ';';
            AppendNumber(out, colour.rgb.green);
            out += ';';
            AppendNumber(out, colour.rgb.blue);
            return;
    }
}

bool Contains(const char* text, std::string_view part) {
    return text != nullptr && std::string_view(text).find(part) != std::string_view::npos;
}

}  // namespace

ColourDepth DetectColourDepth(const char* colorterm, const char* term, int terminfo_colours) {
    if (Contains(colorterm, "truecolor") || Contains(colorterm, "24bit"))
        return ColourDepth::TrueColour;
    if (terminfo_colours >= 256 || Contains(term, "256color")) return ColourDepth::Indexed256;
    return ColourDepth::Sixteen;
}

TermColour OwnColourOfVga(uint8_t vga_colour) {
    // VGA bit 0 is blue and bit 2 red; ANSI has them the other way round.
    uint8_t v = vga_colour & 15;
    uint8_t ansi = uint8_t((v & 8) | ((v & 1) << 2) | (v & 2) | ((v & 4) >> 2));
    return {TermColour::Kind::Own16, ansi, {}};
}

TermColour NearestColour(Rgb8 rgb, ColourDepth depth) {
    switch (depth) {
        case ColourDepth::TrueColour:
            return {TermColour::Kind::Rgb, 0, rgb};
        case ColourDepth::Indexed256:
            return {TermColour::Kind::Indexed256, Nearest256(rgb), {}};
        case ColourDepth::Sixteen:
            break;
    }
    return {TermColour::Kind::Own16, Nearest16(rgb), {}};
}

void AppendSgr(std::string& out, const TermColour* foreground, const TermColour* background) {
    if (!foreground && !background) return;
    out += "\x1b[";
    if (foreground) AppendColour(out, *foreground, ColourPlane::Foreground);
    if (foreground && background) out += ';';
    if (background) AppendColour(out, *background, ColourPlane::Background);
    out += 'm';
}

}  // namespace console::terminal
