// The colour table through its ports, its defaults, and the display pacing of status reads.

#include "console/dac.h"

#include "console/console.h"
#include "tests/console/console_fixture.h"

namespace {

using DacTest = ConsoleTest;

TEST_F(DacTest, EveryEntryReadsBackWhatWasWritten) {
    SetScreenMode(13);
    PortOut(0x3C8, 0);
    for (int i = 0; i < 256; ++i) {
        PortOut(0x3C9, uint8_t(i & 63));
        PortOut(0x3C9, uint8_t((i * 7) & 63));
        PortOut(0x3C9, uint8_t(63 - (i & 63)));
    }
    PortOut(0x3C7, 0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(PortIn(0x3C9), i & 63);
        EXPECT_EQ(PortIn(0x3C9), (i * 7) & 63);
        EXPECT_EQ(PortIn(0x3C9), 63 - (i & 63));
    }
}

TEST_F(DacTest, ComponentsKeepSixBits) {
    PortOut(0x3C8, 5);
    PortOut(0x3C9, 255);
    PortOut(0x3C9, 64);
    PortOut(0x3C9, 3);
    PortOut(0x3C7, 5);
    EXPECT_EQ(PortIn(0x3C9), 63);
    EXPECT_EQ(PortIn(0x3C9), 0);
    EXPECT_EQ(PortIn(0x3C9), 3);
}

TEST_F(DacTest, DefaultPalettes) {
    auto p256 = console::DefaultPalette256();
    EXPECT_EQ(p256[1], (console::Rgb6{0, 0, 42}));
    EXPECT_EQ(p256[6], (console::Rgb6{42, 21, 0}));
    EXPECT_EQ(p256[31], (console::Rgb6{63, 63, 63}));
    EXPECT_EQ(p256[32], (console::Rgb6{0, 0, 63}));
    EXPECT_EQ(p256[40], (console::Rgb6{63, 0, 0}));
    EXPECT_EQ(p256[248], (console::Rgb6{0, 0, 0}));
    SetScreenMode(12);
    console::ScreenView view = machine().View();
    // Colours 0–15 of the 16-colour modes, through the palette registers.
    const console::Rgb6 expected[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                        {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                        {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int colour = 0; colour < 16; ++colour)
        EXPECT_EQ(view.ColourOf(uint8_t(colour)), expected[colour]) << colour;
}

TEST_F(DacTest, AModeSwitchRestoresTheDefaultTable) {
    SetScreenMode(13);
    PortOut(0x3C8, 40);
    PortOut(0x3C9, 1);
    PortOut(0x3C9, 2);
    PortOut(0x3C9, 3);
    EXPECT_FALSE(machine().dac.IsDefault());
    SetScreenMode(13);
    EXPECT_TRUE(machine().dac.IsDefault());
    EXPECT_EQ(machine().dac.entries[40], (console::Rgb6{63, 0, 0}));
}

TEST_F(DacTest, StatusReadWaitsForAFrameOnlyAfterAChange) {
    SetScreenMode(13);
    PortIn(0x3DA);
    double before = Now();
    EXPECT_EQ(PortIn(0x3DA) & 8, 0);
    EXPECT_DOUBLE_EQ(Now(), before);  // nothing changed: no wait at all
    PortOut(0x3C8, 1);
    PortOut(0x3C9, 10);
    PortOut(0x3C9, 10);
    PortOut(0x3C9, 10);
    EXPECT_EQ(PortIn(0x3DA) & 8, 0);
    EXPECT_DOUBLE_EQ(Now() - before, console::kFrameSeconds);
}

}  // namespace
