#pragma once
// What the terminal named by TERM says about itself in the terminfo database: the sequences
// its keys send and how many colours it shows.

#include <vector>

#include "console/backends/terminal/key_decoder.h"

namespace console::terminal {

struct TerminalDescription {
    std::vector<KeySequence> keys;
    int colours = 0;   // 0 when the database doesn't say
    bool rgb = false;  // the RGB flag (or tmux's older Tc): 24-bit colours
};

// Reads the description of TERM for the terminal on `fd`; empty when TERM is unset or unknown.
TerminalDescription DescribeTerminal(int fd);

}  // namespace console::terminal
