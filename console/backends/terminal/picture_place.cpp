#include "console/backends/terminal/picture_place.h"

#include <cmath>

namespace console::terminal {

PicturePlace PlacePicture(int terminal_rows, int terminal_columns, const PlaceLimits& limits) {
    PicturePlace place;
    const int cw = limits.cell_width > 0 ? limits.cell_width : 10;
    const int ch = limits.cell_height > 0 ? limits.cell_height : 20;
    const int usable_rows = terminal_rows - (limits.keep_last_row ? 1 : 0);
    // The tallest picture first; its width follows from 4:3, rounded to whole cells.
    for (int rows = usable_rows; rows >= 1; --rows) {
        const int columns = int(std::lround(rows * ch * 4.0 / (3.0 * cw)));
        if (columns < 1 || columns > terminal_columns) continue;
        if (limits.max_width > 0 && columns * cw > limits.max_width) continue;
        if (limits.max_height > 0 && rows * ch > limits.max_height) continue;
        place.rows = rows;
        place.columns = columns;
        place.width = columns * cw;
        place.height = rows * ch;
        place.top = (usable_rows - rows) / 2;
        place.left = (terminal_columns - columns) / 2;
        break;
    }
    return place;
}

}  // namespace console::terminal
