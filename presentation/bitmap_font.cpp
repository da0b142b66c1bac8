#include "presentation/bitmap_font.h"

namespace {

constexpr int kBandRows = 16;
constexpr int64_t kBandsWord = 1, kBlankWidthWord = 2, kGapWord = 3;
constexpr int kFirstIndexedCode = 33;  // lower codes take the blank width
constexpr int kIndexOffset = 29;       // glyph of code c starts at word c − 29

}  // namespace

void DrawBitmapText(FontWords& font, ColumnPainter& painter, std::string_view text, int x, int y,
                    int colour) {
    int16_t bands = 0, blank_width = 0, gap = 0;
    if (!font.ReadWord(kBandsWord, bands) || !font.ReadWord(kBlankWidthWord, blank_width) ||
        !font.ReadWord(kGapWord, gap))
        return;
    // The column loop advances by the band count: below 1 it would never end.
    if (bands < 1) return;

    int pen = 0;
    for (char character : text) {
        int n = uint8_t(character) - kIndexOffset;
        if (n < kFirstIndexedCode - kIndexOffset) {
            pen += blank_width;
            continue;
        }
        int16_t start = 0, end = 0;
        if (!font.ReadWord(n, start) || !font.ReadWord(n + 1, end)) return;
        for (int j = start; j <= end - 1; j += bands) {
            for (int k = 0; k < bands; ++k) {
                int16_t word = 0;
                if (!font.ReadWord(j + k, word)) return;
                painter.PaintColumn(x + pen, y + kBandRows * k, colour, uint16_t(word));
            }
            ++pen;
        }
        pen += gap;
    }
}
