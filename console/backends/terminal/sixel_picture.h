#pragma once
// The frame buffer as sixels: each pixel value of the screen is a colour register of the
// terminal, defined from the colour table, and the picture, scaled to the pixels of its cells
// by taking the nearest pixel, goes out in bands of six rows, each colour of a band as one
// run-length coded line.

#include <string>

#include "console/backend.h"
#include "console/backends/terminal/picture_place.h"

namespace console::terminal {

// A colour register's level, 0–100 as sixel takes it, for a 6-bit DAC component.
constexpr int SixelLevel(uint8_t component) { return (component * 100 + 31) / 63; }

// Appends the sixel image of the picture's cell rows [first_row, end_row) at `place` (a part
// of the picture starts at its own cell row), with the cursor moved there first.
void AppendSixelRows(const ScreenView& view, const PicturePlace& place, int first_row, int end_row,
                     int cell_height, std::string& out);

}  // namespace console::terminal
