#pragma once
// What each terminal cell should show for the emulated screen: a character in two colours.
// Kept up to date cell by cell from what the core reports as changed, so that an unchanged
// screen costs nothing to look at again.

#include <array>
#include <vector>

#include "console/backend.h"
#include "console/backends/terminal/screen_layout.h"
#include "console/backends/terminal/terminal_colour.h"

namespace console::terminal {

struct TermCell {
    char32_t glyph = U' ';
    TermColour foreground, background;
    bool operator==(const TermCell&) const = default;
};

// Which cells an update looks at: those the view marks as changed, or all (a new layout).
enum class CellsToUpdate { Changed, All };

class ScreenFrame {
public:
    explicit ScreenFrame(ColourDepth depth) : depth_(depth) {}

    // Brings the cells up to date with the view; a new layout or mode updates them all.
    void Update(const ScreenView& view, const Layout& layout, CellsToUpdate cells);

    const Layout& layout() const { return layout_; }
    const std::vector<TermCell>& cells() const { return cells_; }
    const TermCell& At(int row, int column) const {
        return cells_[size_t(row) * layout_.grid_columns + column];
    }
    // The typing cursor in grid cells from 0, when it is shown.
    bool cursor_visible() const { return cursor_visible_; }
    int cursor_row() const { return cursor_row_; }
    int cursor_column() const { return cursor_column_; }

private:
    void MapTextCells(const ScreenView& view);
    TermColour ColourOfValue(const ScreenView& view, uint8_t value) const;
    // What a text-mode cell depicts, in pixel values.
    struct TextLook {
        char32_t glyph = U' ';
        uint8_t foreground = 0, background = 0;
    };
    TextLook LookOf(const ScreenView& view, int row, int column) const;
    TermCell Coloured(const ScreenView& view, const TextLook& look) const;
    TermCell TextCell(const ScreenView& view, const Cell& cell) const;
    struct Histogram {
        std::vector<std::pair<uint8_t, uint16_t>> counts;  // the values present, how many of each
        unsigned total = 0;
    };
    TermCell PictureCell(const ScreenView& view, int grid_row, int grid_column,
                         bool pixels_changed);
    void CountPixels(const ScreenView& view, int x0, int x1, int y0, int y1,
                     Histogram& histogram) const;
    TermColour HalfColour(const ScreenView& view, const Histogram& histogram) const;
    void MarkPictureCellsOf(int text_row, int text_column, std::vector<uint8_t>& dirty) const;

    ColourDepth depth_;
    const ModeInfo* mode_info_ = nullptr;
    Layout layout_;
    std::vector<TermCell> cells_;
    std::vector<TextLook> looks_;        // mode 9: per text cell
    std::vector<Histogram> histograms_;  // picture modes: per half of a grid cell, by grid row
    // Picture modes: for each grid cell, the text cell drawn there as a character, or -1.
    std::vector<int> text_cell_at_;
    std::vector<int> grid_cell_of_text_;  // and for each text cell, its grid cell
    std::array<Rgb8, 256> rgb_{};         // the look of each pixel value through the colour table
    bool cursor_visible_ = false;
    int cursor_row_ = 0, cursor_column_ = 0;
};

}  // namespace console::terminal
