// The line characters of the glyph tables: each has its own shape, and its strokes leave the
// cell on the sides and in the number (single, double) that the character names, so that
// frames join up in every text mode.

#include "console/glyphs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Strokes leaving the cell through its top, bottom, left and right edges.
struct Exits {
    int up, down, left, right;
    bool operator==(const Exits&) const = default;
};

struct LineCharacter {
    uint8_t code;
    const char* name;
    Exits exits;
};

// CP850 keeps 22 of the box-drawing characters of the PC's original code page.
const LineCharacter kLineCharacters[] = {
    {0xB3, "│", {1, 1, 0, 0}}, {0xB4, "┤", {1, 1, 1, 0}}, {0xB9, "╣", {2, 2, 2, 0}},
    {0xBA, "║", {2, 2, 0, 0}}, {0xBB, "╗", {0, 2, 2, 0}}, {0xBC, "╝", {2, 0, 2, 0}},
    {0xBF, "┐", {0, 1, 1, 0}}, {0xC0, "└", {1, 0, 0, 1}}, {0xC1, "┴", {1, 0, 1, 1}},
    {0xC2, "┬", {0, 1, 1, 1}}, {0xC3, "├", {1, 1, 0, 1}}, {0xC4, "─", {0, 0, 1, 1}},
    {0xC5, "┼", {1, 1, 1, 1}}, {0xC8, "╚", {2, 0, 0, 2}}, {0xC9, "╔", {0, 2, 0, 2}},
    {0xCA, "╩", {2, 0, 2, 2}}, {0xCB, "╦", {0, 2, 2, 2}}, {0xCC, "╠", {2, 2, 0, 2}},
    {0xCD, "═", {0, 0, 2, 2}}, {0xCE, "╬", {2, 2, 2, 2}}, {0xD9, "┘", {1, 0, 1, 0}},
    {0xDA, "┌", {0, 1, 0, 1}},
};

struct GlyphTable {
    int height;
    const uint8_t* rows_of_code_0;
    const uint8_t* Rows(uint8_t code) const { return rows_of_code_0 + size_t(code) * height; }
};

const GlyphTable kTables[] = {
    {8, &console::kGlyphs8x8[0][0]},
    {14, &console::kGlyphs8x14[0][0]},
    {16, &console::kGlyphs8x16[0][0]},
};

// Number of separate lit runs along a row or column of the glyph.
int Runs(const std::vector<bool>& pixels) {
    int runs = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] && (i == 0 || !pixels[i - 1])) ++runs;
    return runs;
}

Exits ExitsOf(const GlyphTable& table, uint8_t code) {
    const uint8_t* rows = table.Rows(code);
    auto lit = [&](int x, int y) { return (rows[y] & (0x80 >> x)) != 0; };
    std::vector<bool> top, bottom, left, right;
    for (int x = 0; x < 8; ++x) {
        top.push_back(lit(x, 0));
        bottom.push_back(lit(x, table.height - 1));
    }
    for (int y = 0; y < table.height; ++y) {
        left.push_back(lit(0, y));
        right.push_back(lit(7, y));
    }
    return {Runs(top), Runs(bottom), Runs(left), Runs(right)};
}

TEST(GlyphTablesTest, NoTwoLineCharactersShareAGlyph) {
    for (const GlyphTable& table : kTables) {
        std::set<std::vector<uint8_t>> shapes;
        for (const LineCharacter& line : kLineCharacters) {
            const uint8_t* rows = table.Rows(line.code);
            EXPECT_TRUE(shapes.emplace(rows, rows + table.height).second)
                << line.name << " in the 8x" << table.height << " table";
        }
    }
}

TEST(GlyphTablesTest, LineCharactersLeaveTheCellAsTheyAreNamed) {
    for (const GlyphTable& table : kTables)
        for (const LineCharacter& line : kLineCharacters) {
            Exits got = ExitsOf(table, line.code);
            EXPECT_EQ(got, line.exits)
                << line.name << " in the 8x" << table.height << " table leaves up " << got.up
                << ", down " << got.down << ", left " << got.left << ", right " << got.right;
        }
}

// Double strokes of a frame meet: the outer stroke of ═ lies on the row where ╔ turns.
TEST(GlyphTablesTest, DoubleFrameCornersMeetTheirEdges) {
    for (const GlyphTable& table : kTables) {
        const uint8_t* corner = table.Rows(0xC9);      // ╔
        const uint8_t* horizontal = table.Rows(0xCD);  // ═
        const uint8_t* vertical = table.Rows(0xBA);    // ║
        for (int y = 0; y < table.height; ++y)
            EXPECT_EQ(bool(corner[y] & 0x01), bool(horizontal[y] & 0x80))
                << "8x" << table.height << " row " << y;
        EXPECT_EQ(corner[table.height - 1], vertical[0]) << "8x" << table.height;
    }
}

}  // namespace
