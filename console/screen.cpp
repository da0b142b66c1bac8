// Text cells are drawn into the frame buffer as on a VGA in a graphics mode: each character
// paints its whole cell, glyph pixels in the foreground and the rest in the background.

#include "console/screen.h"

#include <algorithm>
#include <cstring>

#include "console/glyphs.h"

namespace console {

Screen::Screen() : mode_(&ModeInfoFor(9)) { SetMode(9); }

void Screen::SetMode(int mode) {
    mode_ = &ModeInfoFor(mode);
    pixels_.assign(size_t(mode_->width) * mode_->height, 0);
    cells_.assign(size_t(mode_->rows) * mode_->columns, Cell{});
    changed_cells.assign(cells_.size(), 1);
    foreground = mode == 9 ? 7 : 15;
    background = 0;
    mode_changed = true;
    Clear();
}

void Screen::Clear() {
    std::fill(pixels_.begin(), pixels_.end(), ReduceColour(background));
    for (Cell& cell : cells_) cell = Cell{' ', uint8_t(foreground), uint8_t(background), false};
    std::fill(changed_cells.begin(), changed_cells.end(), 1);
    row = column = 1;
    graphics_x = mode_->width / 2;
    graphics_y = mode_->height / 2;
    ++generation;
}

void Screen::ClearChanges() {
    std::fill(changed_cells.begin(), changed_cells.end(), 0);
    mode_changed = false;
}

void Screen::MarkCell(int r, int c) {
    changed_cells[Index(r, c)] = 1;
    ++generation;
}

void Screen::PaintGlyph(int r, int c, uint8_t character, uint8_t fg, uint8_t bg) {
    const int h = mode_->cell_height;
    const uint8_t* rows = h == 8    ? kGlyphs8x8[character]
                          : h == 14 ? kGlyphs8x14[character]
                                    : kGlyphs8x16[character];
    const int x0 = (c - 1) * mode_->cell_width, y0 = (r - 1) * h;
    for (int y = 0; y < h; ++y) {
        uint8_t* line = &pixels_[size_t(y0 + y) * mode_->width + x0];
        for (int x = 0; x < 8; ++x) line[x] = (rows[y] & (0x80 >> x)) ? fg : bg;
    }
}

void Screen::PutCell(int r, int c, uint8_t character, int fg, int bg) {
    if (r < 1 || r > mode_->rows || c < 1 || c > mode_->columns) return;
    uint8_t f = ReduceColour(fg), b = ReduceColour(bg);
    PaintGlyph(r, c, character, f, b);
    cells_[Index(r, c)] = Cell{character, f, b, true};
    MarkCell(r, c);
}

void Screen::Print(std::string_view text) {
    for (char ch : text) {
        if (column > mode_->columns) NewLine();
        PutCell(row, column, uint8_t(ch), foreground, background);
        ++column;
    }
}

void Screen::NewLine() {
    column = 1;
    if (row < mode_->rows) {
        ++row;
    } else {
        ScrollUp();
    }
}

void Screen::ScrollUp() {
    const size_t line_bytes = size_t(mode_->width) * mode_->cell_height;
    std::memmove(pixels_.data(), pixels_.data() + line_bytes, pixels_.size() - line_bytes);
    std::fill(pixels_.end() - line_bytes, pixels_.end(), ReduceColour(background));
    std::move(cells_.begin() + mode_->columns, cells_.end(), cells_.begin());
    std::fill(cells_.end() - mode_->columns, cells_.end(),
              Cell{' ', uint8_t(foreground), uint8_t(background), false});
    std::fill(changed_cells.begin(), changed_cells.end(), 1);
    ++scroll_count;
    ++generation;
}

void Screen::Locate(int r, int c) {
    row = std::clamp(r, 1, mode_->rows);
    column = std::clamp(c, 1, mode_->columns);
}

void Screen::SetPixel(int x, int y, uint8_t colour) {
    if (x < 0 || y < 0 || x >= mode_->width || y >= mode_->height) return;
    uint8_t& pixel = pixels_[size_t(y) * mode_->width + x];
    if (pixel == colour) return;
    pixel = colour;
    int r = y / mode_->cell_height + 1, c = x / mode_->cell_width + 1;
    cells_[Index(r, c)].has_text = false;
    MarkCell(r, c);
}

void Screen::PixelsWrittenDirectly() {
    for (Cell& cell : cells_) cell.has_text = false;
    std::fill(changed_cells.begin(), changed_cells.end(), 1);
    ++generation;
}

}  // namespace console
