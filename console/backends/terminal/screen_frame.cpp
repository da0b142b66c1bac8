#include "console/backends/terminal/screen_frame.h"

#include <algorithm>
#include <array>

#include "console/cell_classifier.h"
#include "cp850/cp850.h"

namespace console::terminal {

namespace {

constexpr char32_t kUpperHalfBlock = U'▀';

// Codes 0 and 255 show nothing, as in the capture's text view.
char32_t GlyphOf(uint8_t character) {
    return character == 0 || character == 0xFF ? U' ' : cp850::GlyphToUnicode(character);
}

}  // namespace

void ScreenFrame::Update(const ScreenView& view, const Layout& layout, CellsToUpdate cells) {
    bool everything = cells == CellsToUpdate::All;
    const ModeInfo& mode = *view.mode;
    if (layout != layout_ || view.mode_changed || cells_.empty() || mode_info_ != view.mode) {
        mode_info_ = view.mode;
        everything = true;
        layout_ = layout;
        cells_.assign(size_t(layout.grid_rows) * layout.grid_columns, TermCell{});
        looks_.assign(layout.picture ? 0 : size_t(mode.rows) * mode.columns, TextLook{});
        histograms_.assign(layout.picture ? cells_.size() * 2 : 0, Histogram{});
        if (layout.picture) MapTextCells(view);
    }
    const bool recolour = everything || view.dac_changed;
    if (recolour)
        for (int v = 0; v < 256; ++v) rgb_[v] = ToRgb8(view.ColourOf(uint8_t(v)));
    cursor_visible_ = false;
    if (!layout.fits) return;

    auto changed = [&](int row, int column) {  // text cells from 1
        return everything || view.changed_cells[size_t(row - 1) * mode.columns + (column - 1)] != 0;
    };
    if (!layout.picture) {
        // A new colour table changes only the colours: what each cell depicts stays.
        for (int row = 1; row <= mode.rows; ++row)
            for (int column = 1; column <= mode.columns; ++column) {
                const size_t i = size_t(row - 1) * mode.columns + (column - 1);
                const bool cell_changed = changed(row, column);
                if (cell_changed) looks_[i] = LookOf(view, row, column);
                if (cell_changed || recolour) cells_[i] = Coloured(view, looks_[i]);
            }
        cursor_row_ = view.cursor_row - 1;
        cursor_column_ = view.cursor_column - 1;
    } else {
        // Cells whose pixels changed; with a new colour table every cell is recoloured.
        std::vector<uint8_t> dirty(cells_.size(), everything ? 1 : 0);
        if (!everything)
            for (int row = 1; row <= mode.rows; ++row)
                for (int column = 1; column <= mode.columns; ++column)
                    if (changed(row, column)) MarkPictureCellsOf(row, column, dirty);
        for (int gr = 0; gr < layout.grid_rows; ++gr)
            for (int gc = 0; gc < layout.grid_columns; ++gc) {
                const size_t i = size_t(gr) * layout.grid_columns + gc;
                if (!dirty[i] && !recolour) continue;
                const int text = text_cell_at_[i];
                const TermCell picture = PictureCell(view, gr, gc, dirty[i] != 0);
                cells_[i] = text >= 0 && view.cells[size_t(text)].has_text
                                ? TextCell(view, view.cells[size_t(text)])
                                : picture;
            }
        const int cursor_grid = grid_cell_of_text_[size_t(view.cursor_row - 1) * mode.columns +
                                                   (view.cursor_column - 1)];
        cursor_row_ = cursor_grid / layout.grid_columns;
        cursor_column_ = cursor_grid % layout.grid_columns;
    }
    cursor_visible_ = view.cursor_visible;
}

// Each text cell of a picture mode lands on the grid cell under its middle; the layout keeps
// the grid at least as fine as the text, so no two text cells share one.
void ScreenFrame::MapTextCells(const ScreenView& view) {
    const ModeInfo& mode = *view.mode;
    text_cell_at_.assign(cells_.size(), -1);
    grid_cell_of_text_.assign(size_t(mode.rows) * mode.columns, 0);
    for (int row = 0; row < mode.rows; ++row)
        for (int column = 0; column < mode.columns; ++column) {
            const int x = column * mode.cell_width + mode.cell_width / 2;
            const int y = row * mode.cell_height + mode.cell_height / 2;
            const int gc = x * layout_.grid_columns / mode.width;
            const int gr = y * layout_.grid_rows * 2 / mode.height / 2;
            const int grid = gr * layout_.grid_columns + gc;
            const int text = row * mode.columns + column;
            text_cell_at_[size_t(grid)] = text;
            grid_cell_of_text_[size_t(text)] = grid;
        }
}

// Marks the grid cells that show any pixel of a text cell, with a cell to spare on each side
// for the rounding of the scale.
void ScreenFrame::MarkPictureCellsOf(int text_row, int text_column,
                                     std::vector<uint8_t>& dirty) const {
    const ModeInfo& mode = *mode_info_;
    const int x0 = (text_column - 1) * mode.cell_width, x1 = text_column * mode.cell_width - 1;
    const int y0 = (text_row - 1) * mode.cell_height, y1 = text_row * mode.cell_height - 1;
    const int half_rows = layout_.grid_rows * 2;
    const int gc0 = std::max(0, x0 * layout_.grid_columns / mode.width - 1);
    const int gc1 = std::min(layout_.grid_columns - 1, x1 * layout_.grid_columns / mode.width + 1);
    const int gr0 = std::max(0, y0 * half_rows / mode.height / 2 - 1);
    const int gr1 = std::min(layout_.grid_rows - 1, y1 * half_rows / mode.height / 2 + 1);
    for (int gr = gr0; gr <= gr1; ++gr)
        for (int gc = gc0; gc <= gc1; ++gc) dirty[size_t(gr) * layout_.grid_columns + gc] = 1;
}

// The 16-colour modes with their default colours show in the terminal's own 16 colours, so the
// suite looks the way the person has set up their terminal. All but the light grey: many
// terminals draw their own grey nearly as white as their bright white, and DOS screens put
// bright white on light grey (the editor's menu bar); where the terminal has more colours
// it gets the VGA's grey.
TermColour ScreenFrame::ColourOfValue(const ScreenView& view, uint8_t value) const {
    constexpr uint8_t kLightGrey = 7;
    if (view.mode->colours == 16 && view.default_palette &&
        (value != kLightGrey || depth_ == ColourDepth::Sixteen))
        return OwnColourOfVga(value);
    return NearestColour(rgb_[value], depth_);
}

TermCell ScreenFrame::TextCell(const ScreenView& view, const Cell& cell) const {
    return {GlyphOf(cell.character), ColourOfValue(view, cell.foreground),
            ColourOfValue(view, cell.background)};
}

TermCell ScreenFrame::Coloured(const ScreenView& view, const TextLook& look) const {
    TermCell cell{look.glyph, ColourOfValue(view, look.foreground),
                  ColourOfValue(view, look.background)};
    if (cell.glyph == U' ') cell.foreground = cell.background;
    return cell;
}

// A cell without text: lines drawn through it read as box-drawing characters in the colour
// most of their pixels have, on the colour of the unlit ones.
ScreenFrame::TextLook ScreenFrame::LookOf(const ScreenView& view, int row, int column) const {
    const Cell& text = view.CellAt(row, column);
    if (text.has_text) return {GlyphOf(text.character), text.foreground, text.background};
    const ModeInfo& mode = *view.mode;
    std::array<int, 256> counts{};
    const int x0 = (column - 1) * mode.cell_width, y0 = (row - 1) * mode.cell_height;
    for (int y = 0; y < mode.cell_height; ++y)
        for (int x = 0; x < mode.cell_width; ++x) ++counts[view.PixelAt(x0 + x, y0 + y)];
    int lit = 1;
    for (int v = 2; v < 256; ++v)
        if (counts[v] > counts[lit]) lit = v;
    if (counts[lit] == 0) return {U' ', 0, 0};
    return {ClassifyCell(view, row, column), uint8_t(lit), 0};
}

TermCell ScreenFrame::PictureCell(const ScreenView& view, int grid_row, int grid_column,
                                  bool pixels_changed) {
    const ModeInfo& mode = *view.mode;
    const int x0 = grid_column * mode.width / layout_.grid_columns;
    const int x1 = std::min(
        mode.width, std::max(x0 + 1, (grid_column + 1) * mode.width / layout_.grid_columns));
    auto half = [&](int half_row) {
        const int half_rows = layout_.grid_rows * 2;
        const int y0 = half_row * mode.height / half_rows;
        const int y1 =
            std::min(mode.height, std::max(y0 + 1, (half_row + 1) * mode.height / half_rows));
        Histogram& histogram = histograms_[size_t(half_row) * layout_.grid_columns + grid_column];
        if (pixels_changed) CountPixels(view, x0, x1, y0, y1, histogram);
        return HalfColour(view, histogram);
    };
    TermCell cell{kUpperHalfBlock, half(grid_row * 2), half(grid_row * 2 + 1)};
    if (cell.foreground == cell.background) cell.glyph = U' ';
    return cell;
}

// Half a grid cell remembers how many of its pixels have each value, so that a new colour
// table (each step of a fade) costs a sum over the values instead of a look at every pixel.
void ScreenFrame::CountPixels(const ScreenView& view, int x0, int x1, int y0, int y1,
                              Histogram& histogram) const {
    std::array<uint16_t, 256> counts{};
    histogram.counts.clear();
    for (int y = y0; y < y1; ++y) {
        const uint8_t* line = &view.pixels[size_t(y) * view.mode->width];
        for (int x = x0; x < x1; ++x)
            if (counts[line[x]]++ == 0) histogram.counts.emplace_back(line[x], 0);
    }
    for (auto& [v, n] : histogram.counts) n = counts[v];
    histogram.total = unsigned((x1 - x0) * (y1 - y0));
}

TermColour ScreenFrame::HalfColour(const ScreenView& view, const Histogram& histogram) const {
    if (histogram.counts.size() == 1) return ColourOfValue(view, histogram.counts[0].first);
    unsigned red = 0, green = 0, blue = 0;
    for (auto [v, n] : histogram.counts) {
        red += n * rgb_[v].red;
        green += n * rgb_[v].green;
        blue += n * rgb_[v].blue;
    }
    const unsigned total = std::max(1u, histogram.total);
    return NearestColour({uint8_t(red / total), uint8_t(green / total), uint8_t(blue / total)},
                         depth_);
}

}  // namespace console::terminal
