// DrawBitmapText over a small hand-made font: 2 bands, blank width 5, gap 1, indexing codes 33
// to 161 (CP850 "í" is 161). Glyphs: "!" empty, "A" 3 columns, "B" one column whose words are 0
// and all ones, "í" one column.

#include "presentation/bitmap_font.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct ColumnRun {
    int x, y, colour;
    uint16_t pattern;
    bool operator==(const ColumnRun&) const = default;
};

class RecordingPainter final : public ColumnPainter {
public:
    void PaintColumn(int x, int y_top, int colour, uint16_t pattern) override {
        runs.push_back({x, y_top, colour, pattern});
    }
    std::vector<ColumnRun> runs;
};

class WordFont final : public FontWords {
public:
    explicit WordFont(std::vector<int16_t> words) : words_(std::move(words)) {}
    bool ReadWord(int64_t n, int16_t& value) override {
        ++reads;
        if (n < 1 || n > int64_t(words_.size())) {
            ++reads_outside;
            return false;
        }
        value = words_[size_t(n - 1)];
        return true;
    }
    int reads = 0, reads_outside = 0;

private:
    std::vector<int16_t> words_;
};

constexpr int kLastCode = 161;

// Word numbers: 1–3 header, 4 to (kLastCode − 28) the index, then the glyph data.
std::vector<int16_t> HandMadeFont() {
    const int data_start = kLastCode - 28 + 1;
    std::vector<int16_t> words = {2, 5, 1};
    std::vector<int16_t> data;
    auto glyph_for = [&](int code) -> std::vector<int16_t> {
        switch (code) {
            case 'A':
                return {int16_t(0x8001), 0x0100, 0x00F0, 0x000F, 0x1111, 0x2222};
            case 'B':
                return {0, int16_t(0xFFFF)};
            case 161:
                return {0x0200, 0x0002};
            default:
                return {};  // "!" among them: start equals end
        }
    };
    std::vector<int16_t> index;
    for (int code = 33; code <= kLastCode; ++code) {
        index.push_back(int16_t(data_start + int(data.size())));
        for (int16_t w : glyph_for(code)) data.push_back(w);
    }
    index.push_back(int16_t(data_start + int(data.size())));
    words.insert(words.end(), index.begin(), index.end());
    words.insert(words.end(), data.begin(), data.end());
    return words;
}

TEST(BitmapFont, DrawsEachColumnBandByBandAndAdvancesByColumnsAndGap) {
    WordFont font(HandMadeFont());
    RecordingPainter painter;
    DrawBitmapText(font, painter, "A", 100, 50, 7);
    std::vector<ColumnRun> expected = {
        {100, 50, 7, 0x8001}, {100, 66, 7, 0x0100},  // column 0: top band, then the one below
        {101, 50, 7, 0x00F0}, {101, 66, 7, 0x000F}, {102, 50, 7, 0x1111}, {102, 66, 7, 0x2222},
    };
    EXPECT_EQ(painter.runs, expected);
}

TEST(BitmapFont, BlanksEmptyGlyphsAndHighCodesAdvanceThePen) {
    WordFont font(HandMadeFont());
    RecordingPainter painter;
    // "A" 3 + gap 1; blank 5; "!" no columns, gap 1; "B" 1 + 1; "í" at code 161.
    DrawBitmapText(font, painter, "A !B\xA1", 0, 0, 9000);
    ASSERT_EQ(painter.runs.size(), 6u + 2u + 2u);
    EXPECT_EQ(painter.runs[6], (ColumnRun{10, 0, 9000, 0}));  // a word of 0 is still a column
    EXPECT_EQ(painter.runs[7], (ColumnRun{10, 16, 9000, 0xFFFF}));
    EXPECT_EQ(painter.runs[8], (ColumnRun{12, 0, 9000, 0x0200}));
    EXPECT_EQ(font.reads_outside, 0);
}

TEST(BitmapFont, ReadsTheHeaderOnEveryCall) {
    WordFont font(HandMadeFont());
    RecordingPainter painter;
    DrawBitmapText(font, painter, " ", 0, 0, 1);
    DrawBitmapText(font, painter, " ", 0, 0, 1);
    EXPECT_EQ(font.reads, 6);
    EXPECT_TRUE(painter.runs.empty());
}

struct DamagedFont {
    const char* name;
    std::vector<int16_t> words;
    size_t runs;  // drawn before the damage is met
};

class DamagedFontTest : public ::testing::TestWithParam<DamagedFont> {};

TEST_P(DamagedFontTest, DrawsNothingMoreAndNeverHangs) {
    WordFont font(GetParam().words);
    RecordingPainter painter;
    DrawBitmapText(font, painter, "AB", 0, 0, 1);
    EXPECT_EQ(painter.runs.size(), GetParam().runs);
}

std::vector<int16_t> Cut(size_t words) {
    std::vector<int16_t> font = HandMadeFont();
    font.resize(words);
    return font;
}

std::vector<int16_t> WithWord(size_t number, int16_t value) {
    std::vector<int16_t> font = HandMadeFont();
    font[number - 1] = value;
    return font;
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, DamagedFontTest,
    ::testing::Values(DamagedFont{"empty_file", {}, 0}, DamagedFont{"header_only", Cut(3), 0},
                      DamagedFont{"shorter_than_its_index", Cut(40), 0},
                      DamagedFont{"glyph_data_cut_after_three_words",
                                  Cut(size_t(kLastCode - 28 + 3)), 3},
                      DamagedFont{"zero_bands", WithWord(1, 0), 0},
                      DamagedFont{"negative_bands", WithWord(1, -3), 0},
                      // "A" then runs on through the words of "B" and "í" to the end of the file.
                      DamagedFont{"glyph_running_past_the_end", WithWord('A' - 28, 32000), 10}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
