// make-zrf-font: rasterises an outline font with FreeType into the suite's bitmap font format
// (.zrf): 16-bit little-endian words, word 1 the bands of 16 rows, word 2 the blank width,
// word 3 the gap, then the start of each glyph for codes 33 to 255 (CP850) and the end of the
// last, then the glyphs column by column, each column `bands` words from the top band down with
// bit 15 as the band's top row.
//
// A glyph is its inked columns only; the font's spacing comes from the gap. The baseline sits
// at a fixed row of the cell, so fonts made with the same baseline row line up when drawn at
// the same y.
//
// make-zrf-font FONT OUTPUT --pixel-size N --bands B --baseline ROW --blank W --gap G
//               [--embolden PIXELS] [--mono] [--threshold 0-255]

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cp850/cp850.h"

namespace {

constexpr int kFirstCode = 33, kLastCode = 255;

struct Options {
    std::string font_path, output_path;
    int pixel_size = 16, bands = 1, baseline_row = 12, blank_width = 4, gap = 1;
    double embolden_pixels = 0;
    bool mono = false;
    int threshold = 128;
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "make-zrf-font: %s\n", message.c_str());
    std::exit(1);
}

Options ParseOptions(int argc, char** argv) {
    Options o;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Fail("missing value after " + std::string(arg));
            return argv[++i];
        };
        if (arg == "--pixel-size")
            o.pixel_size = std::stoi(value());
        else if (arg == "--bands")
            o.bands = std::stoi(value());
        else if (arg == "--baseline")
            o.baseline_row = std::stoi(value());
        else if (arg == "--blank")
            o.blank_width = std::stoi(value());
        else if (arg == "--gap")
            o.gap = std::stoi(value());
        else if (arg == "--embolden")
            o.embolden_pixels = std::stod(value());
        else if (arg == "--threshold")
            o.threshold = std::stoi(value());
        else if (arg == "--mono")
            o.mono = true;
        else if (arg.starts_with("--"))
            Fail("unknown option " + std::string(arg));
        else
            positional.emplace_back(arg);
    }
    if (positional.size() != 2) Fail("usage: make-zrf-font FONT OUTPUT [options]");
    if (o.bands < 1 || o.bands > 8) Fail("--bands must be 1 to 8");
    o.font_path = positional[0];
    o.output_path = positional[1];
    return o;
}

// One glyph as columns of cell height, each a vector of booleans from the top row down.
using GlyphColumns = std::vector<std::vector<bool>>;

GlyphColumns RasteriseGlyph(FT_Face face, char32_t character, const Options& o, int& clipped) {
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0) return {};
    FT_Int32 load_flags = o.mono ? (FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) : FT_LOAD_DEFAULT;
    if (FT_Load_Glyph(face, index, load_flags) != 0) return {};
    FT_GlyphSlot slot = face->glyph;
    if (o.embolden_pixels > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, FT_Pos(o.embolden_pixels * 64));
    if (FT_Render_Glyph(slot, o.mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) return {};

    const FT_Bitmap& bitmap = slot->bitmap;
    auto inked = [&](unsigned row, unsigned column) {
        const unsigned char* line = bitmap.buffer + int(row) * bitmap.pitch;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
            return ((line[column / 8] >> (7 - column % 8)) & 1) != 0;
        return line[column] >= o.threshold;
    };

    const int cell_rows = 16 * o.bands;
    int first = int(bitmap.width), last = -1;
    for (unsigned c = 0; c < bitmap.width; ++c)
        for (unsigned r = 0; r < bitmap.rows; ++r)
            if (inked(r, c)) {
                first = std::min(first, int(c));
                last = std::max(last, int(c));
            }
    if (last < 0) return {};

    GlyphColumns columns(size_t(last - first + 1), std::vector<bool>(size_t(cell_rows), false));
    for (int c = first; c <= last; ++c)
        for (unsigned r = 0; r < bitmap.rows; ++r) {
            if (!inked(r, unsigned(c))) continue;
            int cell_row = o.baseline_row - slot->bitmap_top + int(r);
            if (cell_row < 0 || cell_row >= cell_rows) {
                ++clipped;
                continue;
            }
            columns[size_t(c - first)][size_t(cell_row)] = true;
        }
    return columns;
}

void PutWord(std::vector<uint8_t>& out, int value) {
    if (value < INT16_MIN || value > INT16_MAX) Fail("a word does not fit in 16 bits");
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t((value >> 8) & 0xFF));
}

}  // namespace

int main(int argc, char** argv) {
    Options o = ParseOptions(argc, argv);
    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library) != 0) Fail("FreeType did not start");
    if (FT_New_Face(library, o.font_path.c_str(), 0, &face) != 0) Fail("can't read " + o.font_path);
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(o.pixel_size)) != 0) Fail("can't set the pixel size");

    std::vector<GlyphColumns> glyphs;
    // Accented capitals and the like may reach above a cell sized for plain text; only clipping
    // of the printable ASCII glyphs is worth a word.
    int clipped = 0, clipped_above_ascii = 0;
    for (int code = kFirstCode; code <= kLastCode; ++code)
        glyphs.push_back(RasteriseGlyph(face, cp850::ToUnicode(uint8_t(code)), o,
                                        code <= 126 ? clipped : clipped_above_ascii));

    // Header, the index (one start per code and the end of the last), then the glyph data.
    std::vector<int> index;
    int next_word = 3 + (kLastCode - kFirstCode + 2) + 1;
    for (const GlyphColumns& g : glyphs) {
        index.push_back(next_word);
        next_word += int(g.size()) * o.bands;
    }
    index.push_back(next_word);

    std::vector<uint8_t> out;
    PutWord(out, o.bands);
    PutWord(out, o.blank_width);
    PutWord(out, o.gap);
    for (int start : index) PutWord(out, start);
    for (const GlyphColumns& g : glyphs)
        for (const std::vector<bool>& column : g)
            for (int band = 0; band < o.bands; ++band) {
                int word = 0;
                for (int bit = 0; bit < 16; ++bit)
                    if (column[size_t(band * 16 + bit)]) word |= 0x8000 >> bit;
                PutWord(out, int16_t(uint16_t(word)));
            }

    std::ofstream file(o.output_path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file) Fail("can't write " + o.output_path);
    if (clipped > 0)
        std::fprintf(
            stderr, "make-zrf-font: %s: %d inked pixels of codes 33 to 126 fell outside the cell\n",
            o.output_path.c_str(), clipped);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return 0;
}
