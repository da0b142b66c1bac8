#include "console/backends/terminal/view_copy.h"

#include <algorithm>
#include <cstring>

namespace console::terminal {

void ViewCopy::Absorb(const ScreenView& view) {
    const ModeInfo& mode = *view.mode;
    const bool whole = view.mode_changed || mode_ != view.mode ||
                       pixels_.size() != view.pixels.size() || cells_.size() != view.cells.size();
    if (whole) {
        mode_ = view.mode;
        pixels_.assign(view.pixels.begin(), view.pixels.end());
        cells_.assign(view.cells.begin(), view.cells.end());
        changed_.assign(cells_.size(), 1);
        mode_changed_ = true;
        pending_ = true;
    } else {
        // Copy the pixel band of each text row with a changed cell.
        const size_t band = size_t(mode.width) * mode.cell_height;
        for (int row = 0; row < mode.rows; ++row) {
            const size_t first = size_t(row) * mode.columns;
            bool row_changed = false;
            for (int column = 0; column < mode.columns; ++column) {
                if (!view.changed_cells[first + column]) continue;
                row_changed = true;
                cells_[first + column] = view.cells[first + column];
                changed_[first + column] = 1;
            }
            if (!row_changed) continue;
            std::memcpy(pixels_.data() + row * band, view.pixels.data() + row * band, band);
            pending_ = true;
        }
    }
    if (view.dac_changed || whole) {
        std::copy(view.dac.begin(), view.dac.end(), dac_.begin());
        std::copy(view.palette_registers.begin(), view.palette_registers.end(),
                  palette_registers_.begin());
        dac_changed_ = true;
        pending_ = true;
    }
    default_palette_ = view.default_palette;
    if (cursor_visible_ != view.cursor_visible || cursor_row_ != view.cursor_row ||
        cursor_column_ != view.cursor_column)
        pending_ = true;
    cursor_visible_ = view.cursor_visible;
    cursor_row_ = view.cursor_row;
    cursor_column_ = view.cursor_column;
}

ScreenView ViewCopy::View() const {
    ScreenView view;
    view.mode = mode_;
    view.pixels = pixels_;
    view.cells = cells_;
    view.dac = dac_;
    view.palette_registers = palette_registers_;
    view.default_palette = default_palette_;
    view.cursor_visible = cursor_visible_;
    view.cursor_row = cursor_row_;
    view.cursor_column = cursor_column_;
    view.changed_cells = changed_;
    view.mode_changed = mode_changed_;
    view.dac_changed = dac_changed_;
    return view;
}

void ViewCopy::MarkShown() {
    std::fill(changed_.begin(), changed_.end(), 0);
    mode_changed_ = dac_changed_ = pending_ = false;
}

}  // namespace console::terminal
