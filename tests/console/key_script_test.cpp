// The key script's syntax, read one byte at a time.

#include "console/backends/headless/key_script.h"

#include <gtest/gtest.h>

#include "cp850/cp850.h"

namespace {

std::vector<console::ScriptKey> ReadAll(const std::string& script) {
    size_t pos = 0;
    console::KeyScript reader([&]() -> std::optional<char> {
        if (pos >= script.size()) return std::nullopt;
        return script[pos++];
    });
    std::vector<console::ScriptKey> keys;
    while (auto key = reader.Next()) keys.push_back(*key);
    return keys;
}

TEST(KeyScript, CharactersNamesAndWaits) {
    auto keys = ReadAll("a\n{F1}{WAIT 2}{WAIT 0.5}{ESC}ñ{LBRACE}}{F12}");
    ASSERT_EQ(keys.size(), 8u);
    EXPECT_EQ(keys[0].key, KeyPress::Character('a'));
    EXPECT_EQ(keys[1].key, KeyPress::Character(13));
    EXPECT_EQ(keys[2].key, KeyPress::Extended(0x3B));
    EXPECT_EQ(keys[3].key, KeyPress::Character(27));
    EXPECT_DOUBLE_EQ(keys[3].wait_before, 2.5);
    EXPECT_EQ(keys[4].key, KeyPress::Character(uint8_t("ñ"_cp850[0])));
    EXPECT_EQ(keys[5].key, KeyPress::Character('{'));
    EXPECT_EQ(keys[6].key, KeyPress::Character('}'));
    EXPECT_EQ(keys[7].key, KeyPress::Extended(0x86));
}

TEST(KeyScript, EveryNamedKey) {
    const std::pair<const char*, KeyPress> table[] = {
        {"{ENTER}", KeyPress::Character(13)}, {"{TAB}", KeyPress::Character(9)},
        {"{BKSP}", KeyPress::Character(8)},   {"{SPACE}", KeyPress::Character(' ')},
        {"{UP}", KeyPress::Extended(0x48)},   {"{DOWN}", KeyPress::Extended(0x50)},
        {"{LEFT}", KeyPress::Extended(0x4B)}, {"{RIGHT}", KeyPress::Extended(0x4D)},
        {"{HOME}", KeyPress::Extended(0x47)}, {"{END}", KeyPress::Extended(0x4F)},
        {"{PGUP}", KeyPress::Extended(0x49)}, {"{PGDN}", KeyPress::Extended(0x51)},
        {"{INS}", KeyPress::Extended(0x52)},  {"{DEL}", KeyPress::Extended(0x53)},
        {"{F10}", KeyPress::Extended(0x44)},  {"{F11}", KeyPress::Extended(0x85)},
    };
    for (const auto& [text, key] : table) {
        auto keys = ReadAll(text);
        ASSERT_EQ(keys.size(), 1u) << text;
        EXPECT_EQ(keys[0].key, key) << text;
    }
}

TEST(KeyScript, UnknownNamesAndCharactersOutsideTheCodePageAreSkipped) {
    auto keys = ReadAll("{NOPE}€{F13}{WAIT x}b\r\n");
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].key, KeyPress::Character('b'));
    EXPECT_EQ(keys[1].key, KeyPress::Character(13));
}

TEST(KeyScript, AnUnclosedBraceAtTheEndDoesNotHang) { EXPECT_TRUE(ReadAll("{WAIT 3").empty()); }

}  // namespace
