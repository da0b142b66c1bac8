#include "console/backends/window/frame_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace console::window {
namespace {

// A screen view over storage of its own, for feeding FramePicture by hand.
struct FakeScreen {
    explicit FakeScreen(int mode_number) : mode(ModeInfoFor(mode_number)) {
        pixels.assign(size_t(mode.width) * mode.height, 0);
        cells.assign(size_t(mode.rows) * mode.columns, Cell{});
        changed.assign(cells.size(), 0);
        for (int i = 0; i < 16; ++i) palette[size_t(i)] = uint8_t(i);
    }
    ScreenView View() {
        ScreenView view;
        view.mode = &mode;
        view.pixels = pixels;
        view.cells = cells;
        view.dac = dac;
        view.palette_registers = palette;
        view.changed_cells = changed;
        return view;
    }
    ModeInfo mode;
    std::vector<uint8_t> pixels;
    std::vector<Cell> cells;
    std::vector<uint8_t> changed;
    std::array<Rgb6, 256> dac{};
    std::array<uint8_t, 16> palette{};
};

TEST(WidenComponent, MatchesTheCapturePalettesForAll64Values) {
    for (int v = 0; v < 64; ++v) EXPECT_EQ(WidenComponent(uint8_t(v)), v * 4 + v / 16);
    EXPECT_EQ(WidenComponent(63), 255);
    EXPECT_EQ(ArgbOf({63, 0, 21}), 0xFFFF0055u);
}

TEST(FramePicture, SixteenColourModesGoThroughThePaletteRegisters) {
    FakeScreen screen(9);
    screen.palette[6] = 20;  // colour 6 shows DAC entry 20, as brown does on a VGA
    screen.dac[6] = {63, 0, 0};
    screen.dac[20] = {0, 63, 0};
    screen.pixels[0] = 6;
    screen.pixels[1] = 0x16;  // high bits of a 16-colour pixel don't reach the DAC
    FramePicture picture;
    ASSERT_TRUE(picture.Update(screen.View()));
    EXPECT_EQ(picture.pixels()[0], 0xFF00FF00u);
    EXPECT_EQ(picture.pixels()[1], 0xFF00FF00u);
}

TEST(FramePicture, Mode13ShowsTheWholeColourTable) {
    FakeScreen screen(13);
    for (int i = 0; i < 256; ++i) {
        screen.dac[size_t(i)] = {uint8_t(i % 64), uint8_t(63 - i % 64), uint8_t(i / 4)};
        screen.pixels[size_t(i)] = uint8_t(i);
    }
    FramePicture picture;
    ASSERT_TRUE(picture.Update(screen.View()));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(picture.pixels()[size_t(i)], ArgbOf(screen.dac[size_t(i)])) << i;
}

TEST(FramePicture, LooksAgainAtChangedRowsAndAtEveryPixelAfterAColourTableChange) {
    FakeScreen screen(9);
    screen.dac[1] = {63, 63, 63};
    FramePicture picture;
    ASSERT_TRUE(picture.Update(screen.View()));

    // Nothing changed: nothing to draw again.
    EXPECT_FALSE(picture.Update(screen.View()));

    // A changed cell on row 3 brings that row's pixels up to date.
    const int row3_pixel = 2 * 14 * 640 + 5;
    screen.pixels[size_t(row3_pixel)] = 1;
    screen.changed[2 * 80 + 3] = 1;
    ASSERT_TRUE(picture.Update(screen.View()));
    EXPECT_EQ(picture.pixels()[size_t(row3_pixel)], 0xFFFFFFFFu);
    screen.changed.assign(screen.changed.size(), 0);

    // A colour table change (a fade step) changes every pixel of that colour, on every row.
    screen.dac[0] = {0, 0, 63};
    ScreenView view = screen.View();
    view.dac_changed = true;
    ASSERT_TRUE(picture.Update(view));
    EXPECT_EQ(picture.pixels().back(), 0xFF0000FFu);
    EXPECT_EQ(picture.ColourOf(0), 0xFF0000FFu);
}

TEST(FramePicture, ANewModeGivesANewShape) {
    FakeScreen mode9(9), mode13(13);
    FramePicture picture;
    ASSERT_TRUE(picture.Update(mode9.View()));
    EXPECT_EQ(picture.pixels().size(), 640u * 350u);
    ASSERT_TRUE(picture.Update(mode13.View()));
    EXPECT_EQ(picture.mode().mode, 13);
    EXPECT_EQ(picture.pixels().size(), 320u * 200u);
}

TEST(FramePicture, RefusesAViewWhoseBuffersAreShort) {
    FakeScreen screen(12);
    ScreenView view = screen.View();
    view.pixels = view.pixels.first(100);
    FramePicture picture;
    EXPECT_FALSE(picture.Update(view));
}

}  // namespace
}  // namespace console::window
