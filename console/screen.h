#pragma once
// The emulated VGA screen: one indexed frame buffer for the current mode, the text cells drawn
// into it (remembered with their character and colours), the text and graphics cursors, and
// what changed since a backend last presented it.

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/backend.h"

namespace console {

class Screen {
public:
    Screen();
    void SetMode(int mode);
    void Clear();
    const ModeInfo& Mode() const { return *mode_; }

    // Text output at the cursor, in the current colours; wraps and scrolls.
    void Print(std::string_view text);
    void NewLine();
    void Locate(int row, int column);
    void PutCell(int row, int column, uint8_t character, int foreground, int background);

    // A pixel in a colour number already reduced to the mode's range. Clears the text mark of
    // its cell when the pixel changes.
    void SetPixel(int x, int y, uint8_t colour);
    uint8_t Pixel(int x, int y) const { return pixels_[size_t(y) * mode_->width + x]; }
    std::vector<uint8_t>& Pixels() { return pixels_; }
    void PixelsWrittenDirectly();  // after stores into Pixels(): every cell changed

    const std::vector<Cell>& Cells() const { return cells_; }
    const Cell& CellAt(int row, int column) const { return cells_[Index(row, column)]; }

    int row = 1, column = 1;  // text cursor; column may be columns + 1 before a wrap
    int foreground = 7, background = 0;
    int graphics_x = 0, graphics_y = 0;
    bool cursor_visible = false;
    int scroll_count = 0;  // rows scrolled so far, so a line editor can follow its start

    uint8_t ReduceColour(int colour) const {
        return uint8_t(mode_->colours == 16 ? (colour & 15) : (colour & 255));
    }

    // Change tracking for backends (per cell) and for the capture (a counter).
    std::vector<uint8_t> changed_cells;
    bool mode_changed = true;
    uint64_t generation = 1;
    void ClearChanges();

private:
    size_t Index(int row, int column) const {
        return size_t(row - 1) * mode_->columns + (column - 1);
    }
    void PaintGlyph(int row, int column, uint8_t character, uint8_t fg, uint8_t bg);
    void MarkCell(int row, int column);
    void ScrollUp();

    const ModeInfo* mode_;
    std::vector<uint8_t> pixels_;
    std::vector<Cell> cells_;
};

}  // namespace console
