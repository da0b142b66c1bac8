#include "console/backends/terminal/screen_layout.h"

#include <algorithm>

namespace console::terminal {

Layout LayoutFor(const ModeInfo& mode, int terminal_rows, int terminal_columns) {
    Layout layout;
    layout.picture = mode.mode != 9;
    // A picture needs room for every text cell of its mode to land on a terminal cell of its own.
    layout.needed_rows = mode.mode == 12 ? 30 : 25;
    layout.needed_columns = 80;
    layout.fits = terminal_rows >= layout.needed_rows && terminal_columns >= layout.needed_columns;
    if (!layout.fits) return layout;
    if (layout.picture) {
        // A terminal cell is about twice as tall as wide, so a half block is about square.
        layout.grid_columns = std::min(terminal_columns, terminal_rows * 8 / 3);
        layout.grid_rows = std::min(terminal_rows, (layout.grid_columns * 3 + 4) / 8);
    } else {
        layout.grid_rows = mode.rows;
        layout.grid_columns = mode.columns;
    }
    layout.top = (terminal_rows - layout.grid_rows) / 2;
    layout.left = (terminal_columns - layout.grid_columns) / 2;
    return layout;
}

}  // namespace console::terminal
