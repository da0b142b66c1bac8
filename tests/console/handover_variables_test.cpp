// The texts in which a program hands its machine state on to the program it execs: what it
// writes reads back the same, and nothing it would not write is taken.

#include "console/handover_variables.h"

#include <gtest/gtest.h>

namespace {

using console::CurrentDirectories;
using console::FormatCurrentDirectories;
using console::FormatTypeAhead;
using console::ParseCurrentDirectories;
using console::ParseTypeAhead;

TEST(TypeAheadVariable, EveryKeyReadsBackAsItWasTyped) {
    std::deque<KeyPress> keys;
    for (int code = 1; code < 256; ++code) keys.push_back(KeyPress::Character(uint8_t(code)));
    for (int scan = 1; scan < 256; ++scan)
        keys.push_back(KeyPress::Extended(uint8_t(scan), scan & 7));
    auto back = ParseTypeAhead(FormatTypeAhead(keys));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, keys);
    EXPECT_EQ(ParseTypeAhead(""), std::deque<KeyPress>{});
}

TEST(TypeAheadVariable, RefusesWhatNoProgramWrites) {
    for (const char* bad : {"7800", "780000x", "zz0000", "780008",  // a modifier bit no key has
                            "7848000", "784800", "7A0000", " 78000", "-10000"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseTypeAhead(bad).has_value());
    }
    EXPECT_FALSE(ParseTypeAhead(std::string(6 * 5000, '0').replace(0, 2, "78")).has_value());
}

TEST(CurrentDirectoriesVariable, ReadsBackTheDrivesAndTheirDirectories) {
    CurrentDirectories current;
    current.current_drive = 'A';
    current.directories = {{'A', {"X"}},
                           {'C',
                            {"CAMPO", "Mis Datos",
                             "\xA5"
                             "O"}}};
    auto back = ParseCurrentDirectories(FormatCurrentDirectories(current));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->current_drive, 'A');
    ASSERT_EQ(back->directories.size(), 2u);
    EXPECT_EQ(back->directories[1].drive, 'C');
    EXPECT_EQ(back->directories[1].components, current.directories[1].components);
    EXPECT_TRUE(ParseCurrentDirectories("C").has_value());
}

TEST(CurrentDirectoriesVariable, RefusesWhatNoProgramWrites) {
    const char* cases[] = {
        "",                      // no current drive
        "c",                     // lower case
        "1",                     //
        "C C:",                  // no directory
        "C C:4f",                // not from the root
        "C C:5c2e2e",            // "\.."
        "C C:5c2e",              // "\."
        "C C:5c415c",            // a trailing "\"
        "C C:5c5c41",            // an empty name
        "C C:5c612f2e2e2f6574",  // "\a/../et": a host separator
        "C C:5c0a",              // a control character
        "C C:5C41",              // upper-case hexadecimal
        "C C:5c4",               // half a byte
        "C C:5c41 C:5c42",       // one drive twice
        "C C:5c41  A:5c42",      // two blanks
        "C C:5c41 ",             // a blank at the end
        "C c:5c41",              // a lower-case drive
    };
    for (const char* bad : cases) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParseCurrentDirectories(bad).has_value());
    }
}

}  // namespace
