#pragma once
// Colours as a terminal takes them: one of its own 16, one of the 256 of xterm's table, or a
// 24-bit colour, as far as the terminal offers them (COLORTERM, TERM, terminfo and tmux say).

#include <cstdint>
#include <optional>
#include <string>

#include "console/backend.h"

namespace console::terminal {

enum class ColourDepth { Sixteen, Indexed256, TrueColour };

// What tells how many colours the terminal shows.
struct ColourClues {
    const char* colorterm = nullptr;  // COLORTERM
    const char* term = nullptr;       // TERM
    int terminfo_colours = 0;
    bool terminfo_rgb = false;  // terminfo's RGB or Tc flag: 24-bit colours
    // Inside tmux, whether the terminal that tmux draws on takes 24-bit colours; empty outside
    // tmux or without an answer. It outweighs COLORTERM, which a tmux pane inherits from
    // wherever the tmux server was started.
    std::optional<bool> tmux_client_rgb = std::nullopt;
};

ColourDepth DetectColourDepth(const ColourClues& clues);

struct Rgb8 {
    uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const Rgb8&) const = default;
};

// 6-bit DAC components spread over 0–255 the way the capture's PNG writes them.
constexpr Rgb8 ToRgb8(Rgb6 c) {
    auto spread = [](uint8_t v) { return uint8_t(v * 4 + v / 16); };
    return {spread(c.red), spread(c.green), spread(c.blue)};
}

struct TermColour {
    enum class Kind : uint8_t { Own16, Indexed256, Rgb };
    Kind kind = Kind::Own16;
    uint8_t index = 0;  // Own16: the ANSI colour number 0–15; Indexed256: 0–255
    Rgb8 rgb;
    bool operator==(const TermColour&) const = default;
};

// The terminal's own colour for a VGA colour number 0–15 (VGA counts blue before red).
TermColour OwnColourOfVga(uint8_t vga_colour);
// The nearest the terminal can show of an exact colour.
TermColour NearestColour(Rgb8 rgb, ColourDepth depth);

// "ESC [ … m" that selects the foreground and the background; a null one stays as it is.
void AppendSgr(std::string& out, const TermColour* foreground, const TermColour* background);

}  // namespace console::terminal
