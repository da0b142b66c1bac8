#pragma once
// The environment variable's text that hands the terminal from one program of the suite to
// the next: a version, the mode and terminal size the screen was drawn for, and as hexadecimal
// the terminal modes to give back at the end, the bytes read but not yet decoded, and the
// standard error written so far.

#include <string>
#include <string_view>

#include "console/backends/terminal/terminal_session.h"

namespace console::terminal {

struct HandoverText {
    bool valid = false;
    Handover handover;
    std::string terminal_modes;  // a struct termios, byte for byte
};

std::string FormatHandover(const HandoverText& text);
// Anything malformed, or a mode that is no screen mode, gives valid == false.
HandoverText ParseHandover(std::string_view text);

}  // namespace console::terminal
