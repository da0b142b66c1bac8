#include <gtest/gtest.h>

#include "console/backends/terminal/handover_text.h"

namespace {

using namespace console::terminal;

TEST(TerminalHandover, RoundTripsEveryField) {
    HandoverText text;
    text.valid = true;
    text.handover = {9, 25, 80, std::string("\x1b[1", 3), "etapa0: fallo\n"};
    text.terminal_modes = std::string("\0\x01\xff modes", 9);
    HandoverText back = ParseHandover(FormatHandover(text));
    ASSERT_TRUE(back.valid);
    EXPECT_EQ(back.handover.mode, 9);
    EXPECT_EQ(back.handover.rows, 25);
    EXPECT_EQ(back.handover.columns, 80);
    EXPECT_EQ(back.handover.pending_input, text.handover.pending_input);
    EXPECT_EQ(back.handover.error_text, text.handover.error_text);
    EXPECT_EQ(back.terminal_modes, text.terminal_modes);
}

TEST(TerminalHandover, RefusesWhatItDidNotWrite) {
    for (const char* bad :
         {"", "1", "2 9 25 80 - - -", "1 9 25 80 abc - -", "1 9 25 80 zz - -", "1 x 25 80 - - -",
          "1 9 25 80 - - - extra", "1 -9 25 80 - - -", "1 9 25 99999999 - - -", "1 7 25 80 - - -",
          "1 14 25 80 - - -", "1 10000 25 80 - - -"}) {
        EXPECT_FALSE(ParseHandover(bad).valid) << bad;
    }
    for (const char* good :
         {"1 0 25 80 - - -", "1 9 25 80 - - -", "1 12 30 80 - - -", "1 13 24 100 - - -"})
        EXPECT_TRUE(ParseHandover(good).valid) << good;
}

}  // namespace
