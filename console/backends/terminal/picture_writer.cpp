#include "console/backends/terminal/picture_writer.h"

#include <algorithm>

#include "console/backends/terminal/sixel_picture.h"

namespace console::terminal {

void PictureWriter::SetCellSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    graphics_.cell_width = width;
    graphics_.cell_height = height;
}

bool PictureWriter::ShowsAsPixels(const ModeInfo& mode) const {
    if (mode.mode == 9) return false;
    switch (graphics_.protocol) {
        case GraphicsProtocol::Kitty:
            return true;
        case GraphicsProtocol::Sixel:
            // Each pixel value needs a register of its own.
            return graphics_.colour_registers == 0 || graphics_.colour_registers >= mode.colours;
        case GraphicsProtocol::Blocks:
            break;
    }
    return false;
}

PicturePlace PictureWriter::PlaceFor(int terminal_rows, int terminal_columns) const {
    PlaceLimits limits;
    limits.cell_width = CellWidth();
    limits.cell_height = CellHeight();
    if (graphics_.protocol == GraphicsProtocol::Sixel) {
        limits.max_width = graphics_.sixel_max_width;
        limits.max_height = graphics_.sixel_max_height;
        limits.keep_last_row = true;
    }
    return PlacePicture(terminal_rows, terminal_columns, limits);
}

void PictureWriter::ChangedRows(const ScreenView& view, const PicturePlace& place, int& first,
                                int& end) const {
    const ModeInfo& mode = *view.mode;
    int top = mode.rows, bottom = -1;  // text rows from 0
    for (int row = 0; row < mode.rows; ++row)
        for (int column = 0; column < mode.columns; ++column)
            if (view.changed_cells[size_t(row) * mode.columns + column]) {
                top = std::min(top, row);
                bottom = std::max(bottom, row);
                break;
            }
    first = end = 0;
    if (bottom < 0) return;
    // Picture rows show source rows y·height/picture height: those of the changed text rows.
    const int64_t y0 = int64_t(top) * mode.cell_height * place.height / mode.height;
    const int64_t y1 = int64_t(bottom + 1) * mode.cell_height * place.height / mode.height;
    first = std::max(0, int(y0 / CellHeight()));
    end = std::min(place.rows, int(y1 / CellHeight()) + 1);
}

void PictureWriter::Write(const ScreenView& view, const PicturePlace& place, std::string& out) {
    const bool everything = !shown_ || place != shown_place_ || view.mode_changed;
    if (everything && (!shown_ || place != shown_place_)) {
        // Whatever was there goes: text, half blocks, a picture of another size.
        if (graphics_.protocol == GraphicsProtocol::Kitty) KittyPicture::AppendRemove(out);
        out += "\x1b[0m\x1b[2J\x1b[?25l";
    }
    int first = 0, end = 0;
    ChangedRows(view, place, first, end);
    const bool pixels_changed = everything || first < end;
    if (everything || view.dac_changed) {
        first = 0;
        end = place.rows;
    }
    if (first < end) {
        if (graphics_.protocol == GraphicsProtocol::Kitty) {
            std::string png;
            kitty_.EncodePng(view, pixels_changed, png);
            KittyPicture::AppendShow(png, place, out);
        } else {
            AppendSixelRows(view, place, first, end, CellHeight(), out);
        }
    }
    shown_ = true;
    shown_place_ = place;
}

void PictureWriter::Remove(std::string& out) {
    if (graphics_.protocol == GraphicsProtocol::Kitty) KittyPicture::AppendRemove(out);
    shown_ = false;
}

}  // namespace console::terminal
