// UTF-8 sequences: how long each lead byte says a sequence is, and malformed input decoded a
// byte at a time without reading past the text.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cp850/cp850.h"

namespace {

TEST(Utf8, SequenceLengthFollowsTheLeadByte) {
    struct Case {
        uint8_t lead;
        size_t length;
    };
    // ASCII; continuation bytes, which lead nothing; the longer sequences; bytes that lead none.
    const Case cases[] = {
        {0x00, 1}, {'A', 1},  {0x7F, 1}, {0x80, 0}, {0xBF, 0}, {0xC3, 2}, {0xDF, 2},
        {0xE2, 3}, {0xEF, 3}, {0xF0, 4}, {0xF7, 4}, {0xF8, 0}, {0xFE, 0}, {0xFF, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(cp850::Utf8SequenceLength(c.lead), c.length) << +c.lead;
}

// Each character decoded in turn, with the position after it.
std::vector<std::pair<char32_t, size_t>> DecodeAll(std::string_view text) {
    std::vector<std::pair<char32_t, size_t>> out;
    for (size_t pos = 0; pos < text.size();) {
        char32_t c = cp850::DecodeUtf8(text, pos);
        out.push_back({c, pos});
    }
    return out;
}

TEST(Utf8, MalformedBytesBecomeReplacementsOneByteEach) {
    constexpr char32_t kBad = U'\uFFFD';
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<char32_t, size_t>> decoded;
    };
    const Case cases[] = {
        {"two bytes", "\xC3\xB1", {{U'ñ', 2}}},
        {"three bytes", "a\xE2\x82\xAC", {{U'a', 1}, {U'€', 4}}},
        {"four bytes", "\xF0\x9F\x98\x80", {{U'\U0001F600', 4}}},
        {"cut short at the end", "\xC3", {{kBad, 1}}},
        {"cut short, three bytes", "\xE2\x82", {{kBad, 1}, {kBad, 2}}},
        {"continuation missing", std::string("\xC3") + "a", {{kBad, 1}, {U'a', 2}}},
        {"stray continuation", std::string("\x80") + "b", {{kBad, 1}, {U'b', 2}}},
        {"no such lead", "\xFF\xF8", {{kBad, 1}, {kBad, 2}}},
        {"bad byte inside", "\xE2\x41\xAC", {{kBad, 1}, {U'A', 2}, {kBad, 3}}},
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeAll(c.text), c.decoded) << c.name;
}

TEST(Utf8, FromUtf8KeepsTheBytesAroundABrokenSequence) {
    EXPECT_EQ(cp850::FromUtf8(std::string("a\xC3") + "b\xE2\x82"), "a?b??");
    EXPECT_EQ(cp850::FromUtf8("\xC3\xB1\x80", '#'), "\xA4#");
}

}  // namespace
