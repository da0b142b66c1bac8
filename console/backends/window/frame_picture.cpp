#include "console/backends/window/frame_picture.h"

#include <algorithm>

namespace console::window {

uint32_t ArgbOf(Rgb6 colour) {
    return 0xFF000000u | uint32_t(WidenComponent(colour.red)) << 16 |
           uint32_t(WidenComponent(colour.green)) << 8 | uint32_t(WidenComponent(colour.blue));
}

bool FramePicture::Update(const ScreenView& view) {
    const ModeInfo& mode = *view.mode;
    if (view.pixels.size() < size_t(mode.width) * mode.height || view.dac.size() < 256 ||
        view.palette_registers.size() < 16 ||
        view.changed_cells.size() < size_t(mode.rows) * mode.columns)
        return false;
    const bool new_shape = empty_ || mode.mode != mode_.mode;
    if (new_shape) {
        mode_ = mode;
        pixels_.assign(size_t(mode.width) * mode.height, 0xFF000000u);
    }
    const bool everything = new_shape || view.mode_changed || view.dac_changed;
    if (everything) {
        for (int i = 0; i < 256; ++i) lookup_[i] = ArgbOf(view.ColourOf(uint8_t(i)));
        LookUpRows(view, 0, mode.rows);
        empty_ = false;
        return true;
    }
    bool any = false;
    for (int row = 0; row < mode.rows; ++row) {
        const uint8_t* changed = view.changed_cells.data() + size_t(row) * mode.columns;
        bool row_changed = false;
        for (int column = 0; column < mode.columns && !row_changed; ++column)
            row_changed = changed[column] != 0;
        if (!row_changed) continue;
        LookUpRows(view, row, 1);
        any = true;
    }
    return any;
}

void FramePicture::LookUpRows(const ScreenView& view, int first_row, int row_count) {
    const int y0 = first_row * mode_.cell_height;
    const int y1 = std::min(mode_.height, (first_row + row_count) * mode_.cell_height);
    const size_t begin = size_t(y0) * mode_.width, end = size_t(y1) * mode_.width;
    for (size_t i = begin; i < end; ++i) pixels_[i] = lookup_[view.pixels[i]];
}

}  // namespace console::window
