// The fades on the console's own ports: every step waits for a display frame of its own, so a
// fade takes 64 frames of a 70 Hz display, and the colour table read back through the ports
// is what the steps wrote.

#include <gtest/gtest.h>

#include "console/console.h"
#include "presentation/palette_fades.h"
#include "tests/console/console_fixture.h"

namespace {

class ConsoleFadeTest : public ConsoleTest {};

TEST_F(ConsoleFadeTest, EachStepIsShownOnItsOwnFrame) {
    SetScreenMode(12);
    DacColor white_before = ReadDacEntry(63);  // colour 15 of the 16-colour modes
    ASSERT_GT(white_before.red, 0);
    double start = Now();
    FadeOut();
    double fade_seconds = Now() - start;
    EXPECT_NEAR(fade_seconds, 64.0 / 70.0, 2.0 / 70.0);
    for (int entry = 0; entry < kDacEntries; ++entry)
        EXPECT_EQ(ReadDacEntry(entry), DacColor{}) << entry;

    start = Now();
    FadeIn();
    EXPECT_NEAR(Now() - start, 64.0 / 70.0, 2.0 / 70.0);
    EXPECT_EQ(ReadDacEntry(63), white_before);
}

}  // namespace
