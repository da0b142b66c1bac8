#pragma once
// Where the emulated screen goes on the terminal. Mode 9 is text: one terminal cell a text
// cell. Modes 12 and 13 are pictures: each terminal cell shows two pixels, one above the other
// (an upper half block in two colours), scaled to the largest 4:3 picture the terminal holds.

#include "console/backend.h"

namespace console::terminal {

struct Layout {
    bool picture = false;
    int grid_rows = 0, grid_columns = 0;  // terminal cells the screen takes
    int top = 0, left = 0;                // where they start, from 0
    bool fits = true;
    int needed_rows = 0, needed_columns = 0;
    bool operator==(const Layout&) const = default;
};

Layout LayoutFor(const ModeInfo& mode, int terminal_rows, int terminal_columns);

}  // namespace console::terminal
