#include "console/backends/terminal/terminal_colour.h"

#include <array>
#include <string_view>

#include "console/backends/terminal/colour_match.h"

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

// xterm's 256 colours beyond the first 16 (which each terminal sets its own way): a 6×6×6
// cube, then 24 greys.
std::array<Oklab, 240> XtermTableInOklab() {
    std::array<Oklab, 240> table{};
    for (int i = 0; i < 216; ++i)
        table[size_t(i)] = ToOklab({kCubeLevels[size_t(i / 36)], kCubeLevels[size_t(i / 6 % 6)],
                                    kCubeLevels[size_t(i % 6)]});
    for (int i = 0; i < 24; ++i) {
        const uint8_t level = uint8_t(8 + 10 * i);
        table[size_t(216 + i)] = ToOklab({level, level, level});
    }
    return table;
}

std::array<Oklab, 16> AnsiLookInOklab() {
    std::array<Oklab, 16> table{};
    for (size_t i = 0; i < 16; ++i) table[i] = ToOklab(kAnsiLook[i]);
    return table;
}

// A picture's cells ask for the same few colours frame after frame (each step of a fade
// asks for them all again): the answers are kept, a slot per colour hash.
class NearestCache {
public:
    template <typename Find>
    uint8_t Get(Rgb8 rgb, Find find) {
        const uint32_t key = uint32_t(rgb.red) << 16 | uint32_t(rgb.green) << 8 | rgb.blue;
        Slot& slot = slots_[(key * 2654435761u) >> (32 - kBits)];
        if (slot.key != key + 1) slot = {key + 1, find()};
        return slot.index;
    }

private:
    static constexpr int kBits = 12;
    struct Slot {
        uint32_t key = 0;  // the colour plus one; 0 for an empty slot
        uint8_t index = 0;
    };
    std::array<Slot, size_t(1) << kBits> slots_{};
};

uint8_t Nearest256(Rgb8 rgb) {
    static const std::array<Oklab, 240> table = XtermTableInOklab();
    static NearestCache cache;
    return cache.Get(rgb, [&] { return uint8_t(16 + NearestPerceived(ToOklab(rgb), table)); });
}

uint8_t Nearest16(Rgb8 rgb) {
    static const std::array<Oklab, 16> table = AnsiLookInOklab();
    static NearestCache cache;
    return cache.Get(rgb, [&] { return uint8_t(NearestPerceived(ToOklab(rgb), table)); });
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

ColourDepth DetectColourDepth(const ColourClues& clues) {
    const bool rgb = clues.tmux_client_rgb.has_value()
                         ? *clues.tmux_client_rgb
                         : Contains(clues.colorterm, "truecolor") ||
                               Contains(clues.colorterm, "24bit") || clues.terminfo_rgb;
    if (rgb) return ColourDepth::TrueColour;
    if (clues.terminfo_colours >= 256 || Contains(clues.term, "256color"))
        return ColourDepth::Indexed256;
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
