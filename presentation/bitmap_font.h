#pragma once
// Text lettered in the suite's bitmap font files (.zrf): 16-bit little-endian words numbered
// from 1. Word 1 is the number of 16-row bands of a glyph column, word 2 the pen advance of a
// blank (codes 32 and below), word 3 the gap after each glyph; word (code − 29) is where the
// glyph of that code starts and word (code − 28) where it ends. A glyph is its columns from left
// to right, each column `bands` words from the top band down, bit 15 the band's top row. Set
// bits are drawn in the text colour, clear bits leave the screen as it is.

#include <cstdint>
#include <string_view>

// Where the words of a font come from; false past the end of the file.
class FontWords {
public:
    virtual ~FontWords() = default;
    [[nodiscard]] virtual bool ReadWord(int64_t word_number, int16_t& value) = 0;
};

// Draws the 16 rows from y_top down of column x, bit 15 first, set bits only.
class ColumnPainter {
public:
    virtual ~ColumnPainter() = default;
    virtual void PaintColumn(int x, int y_top, int colour, uint16_t pattern) = 0;
};

// Every word is read at the moment it is needed, on every call. A font that can't serve a word
// (a file shorter than its index, a glyph running past the end) draws nothing more from there;
// one whose band count is below 1 draws nothing.
void DrawBitmapText(FontWords& font, ColumnPainter& painter, std::string_view text, int x, int y,
                    int colour);
