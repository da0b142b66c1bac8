#pragma once
// Shows the screen of a picture mode as pixels, with the kitty graphics protocol or sixels, and
// keeps it up to date with as little as the change needs: in kitty a new picture (whose
// compressed pixels stay when only the colours changed), in sixel the cell rows whose pixels
// changed, or the whole picture for new colours.

#include <string>

#include "console/backend.h"
#include "console/backends/terminal/graphics_probe.h"
#include "console/backends/terminal/kitty_picture.h"
#include "console/backends/terminal/picture_place.h"

namespace console::terminal {

class PictureWriter {
public:
    explicit PictureWriter(TerminalGraphics graphics) : graphics_(graphics) {}

    const TerminalGraphics& graphics() const { return graphics_; }
    void SetCellSize(int width, int height);
    // Whether this terminal shows the mode's screen as pixels.
    bool ShowsAsPixels(const ModeInfo& mode) const;
    // Where the picture goes on a terminal of this size.
    PicturePlace PlaceFor(int terminal_rows, int terminal_columns) const;

    // Appends what brings the terminal to show the view's picture at `place`.
    void Write(const ScreenView& view, const PicturePlace& place, std::string& out);
    // What the terminal shows is no longer known (cleared, resized, another program drew).
    void Forget() { shown_ = false; }
    // The screen goes back to text: takes the picture away where clearing doesn't.
    void Remove(std::string& out);

private:
    int CellWidth() const { return graphics_.cell_width > 0 ? graphics_.cell_width : 10; }
    int CellHeight() const { return graphics_.cell_height > 0 ? graphics_.cell_height : 20; }
    // The cell rows [first, end) of the picture that show the view's changed text cells.
    void ChangedRows(const ScreenView& view, const PicturePlace& place, int& first, int& end) const;

    TerminalGraphics graphics_;
    KittyPicture kitty_;
    bool shown_ = false;
    PicturePlace shown_place_;
};

}  // namespace console::terminal
