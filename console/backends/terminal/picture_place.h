#pragma once
// Where a picture shown as pixels goes: the largest block of whole terminal cells that is as
// near 4:3 as whole cells allow, centred, within what the terminal takes in one image.

namespace console::terminal {

struct PicturePlace {
    int top = 0, left = 0;      // the first cell, from 0
    int rows = 0, columns = 0;  // cells covered
    int width = 0, height = 0;  // pixels covered: whole cells
    bool operator==(const PicturePlace&) const = default;
};

struct PlaceLimits {
    int cell_width = 10, cell_height = 20;  // pixels a cell
    int max_width = 0, max_height = 0;      // the largest image in pixels; 0 for no limit
    // A sixel image that reaches the last row scrolls the screen as its cursor moves on.
    bool keep_last_row = false;
};

// Rows and columns 0 when not even a cell fits.
PicturePlace PlacePicture(int terminal_rows, int terminal_columns, const PlaceLimits& limits);

}  // namespace console::terminal
