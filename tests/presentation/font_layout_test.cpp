// The installed fonts against the fixed positions of the introduction: texts side by side
// without touching, the "a" of Topograficas and Cartograficas right under its accent mark, the
// product name below the two subtitle lines, and everything on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "presentation/bitmap_font.h"

namespace fs = std::filesystem;

namespace {

class FileFont final : public FontWords {
public:
    explicit FileFont(const std::string& name) {
        const char* build = std::getenv("CAMPO_BUILD_DIR");
        std::ifstream in(fs::path(build ? build : ".") / "data/fuentes" / name, std::ios::binary);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    bool ReadWord(int64_t n, int16_t& value) override {
        if (n < 1 || size_t(n) * 2 > bytes_.size()) return false;
        value = int16_t(bytes_[size_t(n - 1) * 2] | bytes_[size_t(n - 1) * 2 + 1] << 8);
        return true;
    }
    bool empty() const { return bytes_.empty(); }

private:
    std::vector<uint8_t> bytes_;
};

using Ink = std::set<std::pair<int, int>>;  // (x, y)

class InkPainter final : public ColumnPainter {
public:
    void PaintColumn(int x, int y_top, int, uint16_t pattern) override {
        for (int row = 0; row < 16; ++row)
            if (pattern & (0x8000 >> row)) ink.insert({x, y_top + row});
    }
    Ink ink;
};

Ink InkOf(const std::string& font_name, const std::string& text, int x, int y) {
    FileFont font(font_name);
    EXPECT_FALSE(font.empty()) << font_name;
    InkPainter painter;
    DrawBitmapText(font, painter, text, x, y, 1);
    return painter.ink;
}

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
};

Box BoxOf(const Ink& ink) {
    Box b;
    for (auto [x, y] : ink) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
    }
    return b;
}

// True when a pixel of one lies on or next to a pixel of the other.
bool Touch(const Ink& a, const Ink& b) {
    for (auto [x, y] : a)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (b.count({x + dx, y + dy})) return true;
    return false;
}

Ink AccentAt(int x, int y) {
    return {{x, y}, {x + 1, y}, {x - 1, y + 1}, {x, y + 1}, {x - 2, y + 2}, {x - 1, y + 2}};
}

// The ink of the last letter of `prefix`: what the prefix adds to the prefix without it.
Ink LastLetter(const std::string& font, const std::string& prefix, int x, int y) {
    Ink with = InkOf(font, prefix, x, y),
        without = InkOf(font, prefix.substr(0, prefix.size() - 1), x, y);
    Ink letter;
    std::set_difference(with.begin(), with.end(), without.begin(), without.end(),
                        std::inserter(letter, letter.begin()));
    return letter;
}

TEST(FontLayout, PresenterTextsStandSideBySideOnOneBaseline) {
    Ink zr = InkOf("lucidaha.zrf", "ZR", 130, 350);
    Ink motto = InkOf("lucidasa.zrf", "per aspera via", 200, 350);
    Ink ruvo = InkOf("lucidasa.zrf", "RUVO", 440, 350);
    EXPECT_LT(BoxOf(zr).right + 1, BoxOf(motto).left);
    EXPECT_LT(BoxOf(motto).right + 1, BoxOf(ruvo).left);
    // The baseline: the bottom of an "n" in both fonts (a script's round strokes overshoot it
    // by a pixel).
    EXPECT_NEAR(BoxOf(InkOf("lucidaha.zrf", "n", 130, 350)).bottom,
                BoxOf(InkOf("lucidasa.zrf", "n", 440, 350)).bottom, 1);
    Ink presenta = InkOf("lucidasa.zrf", "PRESENTA", 250, 350);
    EXPECT_LT(BoxOf(presenta).right, 640);
    EXPECT_LT(BoxOf(ruvo).right, 640);
}

TEST(FontLayout, TitleTextsNeitherOverlapNorTouch) {
    std::vector<std::pair<std::string, Ink>> parts = {
        {"Utilidades Topograficas", InkOf("msser2.zrf", "Utilidades Topograficas", 20, 95)},
        {"y Cartograficas", InkOf("msser2.zrf", "y Cartograficas", 160, 120)},
        {"CampoMAX", InkOf("timesnew.zrf", "CampoMAX", 54, 100)},
        {"1.0", InkOf("timesnew.zrf", "1.0", 224, 100)},
        {"accent 1", AccentAt(184, 100)},
        {"accent 2", AccentAt(251, 125)},
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        Box b = BoxOf(parts[i].second);
        EXPECT_GE(b.left, 0) << parts[i].first;
        EXPECT_LT(b.right, 320) << parts[i].first;
        EXPECT_LT(b.bottom, 200) << parts[i].first;
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(Touch(parts[i].second, parts[j].second))
                << parts[i].first << " / " << parts[j].first;
    }
    // The product name has room only below both subtitle lines.
    EXPECT_GT(BoxOf(parts[2].second).top, BoxOf(parts[1].second).bottom);
    EXPECT_GT(BoxOf(parts[3].second).top, BoxOf(parts[1].second).bottom);
}

struct AccentCase {
    const char* prefix;  // up to the accented "a"
    int x, y;            // text position
    int accent_x, accent_y;
};

class AccentTest : public ::testing::TestWithParam<AccentCase> {};

TEST_P(AccentTest, StandsRightAboveItsLetter) {
    const AccentCase& c = GetParam();
    Box a = BoxOf(LastLetter("msser2.zrf", c.prefix, c.x, c.y));
    Box accent = BoxOf(AccentAt(c.accent_x, c.accent_y));
    EXPECT_GE(accent.left, a.left);
    EXPECT_LE(accent.right, a.right);
    // The accent's middle over the letter's middle, within a pixel.
    EXPECT_LE(std::abs((accent.left + accent.right) - (a.left + a.right)), 2);
    int rows_between = a.top - accent.bottom - 1;
    EXPECT_GE(rows_between, 1);
    EXPECT_LE(rows_between, 2);
}

INSTANTIATE_TEST_SUITE_P(Title, AccentTest,
                         ::testing::Values(AccentCase{"Utilidades Topogra", 20, 95, 184, 100},
                                           AccentCase{"y Cartogra", 160, 120, 251, 125}));

TEST(FontLayout, EveryFontIndexesTheCodesItIsUsedFor) {
    for (const char* name :
         {"lucidaha.zrf", "lucidasa.zrf", "msserif.zrf", "timesnew.zrf", "msser2.zrf"}) {
        FileFont font(name);
        int16_t bands = 0, end_of_126 = 0;
        ASSERT_TRUE(font.ReadWord(1, bands)) << name;
        EXPECT_GE(bands, 1);
        ASSERT_TRUE(font.ReadWord(126 - 28, end_of_126)) << name;
        int16_t last_word = 0;
        EXPECT_TRUE(font.ReadWord(end_of_126 - 1, last_word)) << name;
    }
}

}  // namespace
