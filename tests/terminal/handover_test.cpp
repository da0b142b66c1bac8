#include <gtest/gtest.h>

#include "console/backends/terminal/handover_text.h"

namespace {

using namespace console::terminal;

TEST(TerminalHandover, RoundTripsEveryField) {
    HandoverText text;
    text.valid = true;
    text.handover = {9, 25, 80, std::string("\x1b[1", 3), "etapa0: fallo\n", std::nullopt};
    text.terminal_modes = std::string("\0\x01\xff modes", 9);
    text.handover.graphics = TerminalGraphics{GraphicsProtocol::Sixel, 6, 13, 1024, 480, 312};
    HandoverText back = ParseHandover(FormatHandover(text));
    ASSERT_TRUE(back.valid);
    EXPECT_EQ(back.handover.mode, 9);
    EXPECT_EQ(back.handover.rows, 25);
    EXPECT_EQ(back.handover.columns, 80);
    EXPECT_EQ(back.handover.pending_input, text.handover.pending_input);
    EXPECT_EQ(back.handover.error_text, text.handover.error_text);
    EXPECT_EQ(back.terminal_modes, text.terminal_modes);
    EXPECT_EQ(back.handover.graphics, text.handover.graphics);
    text.handover.graphics.reset();  // not asked: the next program asks
    EXPECT_FALSE(ParseHandover(FormatHandover(text)).handover.graphics);
}

TEST(TerminalHandover, RefusesWhatItDidNotWrite) {
    for (const char* bad :
         {"", "2", "1 9 25 80 - - - -", "3 9 25 80 - - - -", "2 9 25 80 abc - - -",
          "2 9 25 80 zz - - -", "2 x 25 80 - - - -", "2 9 25 80 - - - - extra",
          "2 -9 25 80 - - - -", "2 9 25 99999999 - - - -", "2 7 25 80 - - - -",
          "2 14 25 80 - - - -", "2 10000 25 80 - - - -", "2 9 25 80 - - -",
          "2 9 25 80 - - - pixels,1,1,0,0,0", "2 9 25 80 - - - kitty,1,1,0,0",
          "2 9 25 80 - - - sixel,6,x,0,0,0"}) {
        EXPECT_FALSE(ParseHandover(bad).valid) << bad;
    }
    for (const char* good : {"2 0 25 80 - - - -", "2 9 25 80 - - - -", "2 12 30 80 - - - -",
                             "2 13 24 100 - - - -", "2 12 30 80 - - - kitty,9,18,0,0,0"})
        EXPECT_TRUE(ParseHandover(good).valid) << good;
}

}  // namespace
