#pragma once
// What a cell without text shows in a text view: the box-drawing character of the lines that
// cross it, a blank when nothing is lit, a shade for any other picture.

#include "console/backend.h"

namespace console {

char32_t ClassifyCell(const ScreenView& view, int row, int column);

}  // namespace console
