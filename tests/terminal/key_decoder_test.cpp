// The key decoder on byte sequences as terminals send them. Each case is decoded three ways:
// all at once, one byte a read, and with the input going quiet at the end; the keys must be
// the same each way.

#include "console/backends/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using console::terminal::DecodedInput;
using console::terminal::KeyDecoder;
using console::terminal::KeySequence;

DecodedInput Char(uint8_t c, uint8_t mods = 0) {
    return {DecodedInput::Kind::Key, KeyPress::Character(c, mods)};
}
DecodedInput Ext(uint8_t scan, uint8_t mods = 0) {
    return {DecodedInput::Kind::Key, KeyPress::Extended(scan, mods)};
}
const DecodedInput kBreak{DecodedInput::Kind::Break, {}};

std::vector<DecodedInput> Decode(KeyDecoder& decoder, const std::string& bytes, bool byte_by_byte) {
    std::vector<DecodedInput> out;
    if (byte_by_byte) {
        for (char c : bytes) decoder.Feed({reinterpret_cast<const uint8_t*>(&c), 1}, out);
    } else {
        decoder.Feed({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, out);
    }
    decoder.Flush(out);
    return out;
}

std::string Describe(const std::vector<DecodedInput>& inputs) {
    std::string text;
    for (const DecodedInput& in : inputs) {
        if (in.kind == DecodedInput::Kind::Break) {
            text += "[break]";
        } else if (in.key.IsExtended()) {
            text += "[ext " + std::to_string(in.key.scan) + " mods " +
                    std::to_string(in.key.modifiers) + "]";
        } else {
            text += "[" + std::to_string(in.key.code) + " mods " +
                    std::to_string(in.key.modifiers) + "]";
        }
    }
    return text;
}

struct Case {
    const char* what;
    std::string bytes;
    std::vector<DecodedInput> keys;
};

using namespace keys;

// Sequences as observed from xterm, VTE terminals, tmux/screen and the Linux console.
const std::vector<Case> kCases = {
    {"letters and digits", "a0Z", {Char('a'), Char('0'), Char('Z')}},
    {"Enter as CR", "\r", {Char(kEnter)}},
    {"Enter as LF", "\n", {Char(kEnter)}},
    {"CR LF is one Enter", "\r\n", {Char(kEnter)}},
    {"two Enters", "\r\r", {Char(kEnter), Char(kEnter)}},
    {"Backspace as DEL", "\x7f", {Char(kBackspace)}},
    {"Backspace as ^H", "\b", {Char(kBackspace)}},
    {"Tab", "\t", {Char(kTab)}},
    {"Ctrl+C is a break", "\x03", {kBreak}},
    {"Ctrl+A", "\x01", {Char(1, kCtrl)}},
    {"Escape alone", "\x1b", {Char(kEscape)}},
    {"Escape twice", "\x1b\x1b", {Char(kEscape), Char(kEscape)}},
    {"Escape and a letter together: Alt", "\x1bx", {Ext(0x2D, kAlt)}},
    {"Escape and a digit together: Alt",
     "\x1b"
     "1",
     {Ext(0x78, kAlt)}},
    {"Escape and a space", "\x1b ", {Char(kEscape), Char(' ')}},
    {"F1 xterm", "\x1bOP", {Ext(kF1)}},
    {"F4 xterm", "\x1bOS", {Ext(kF4)}},
    {"F1 VT220", "\x1b[11~", {Ext(kF1)}},
    {"F1 Linux console", "\x1b[[A", {Ext(kF1)}},
    {"F5 Linux console", "\x1b[[E", {Ext(kF5)}},
    {"F3 VT220", "\x1b[13~", {Ext(kF3)}},
    {"F5", "\x1b[15~", {Ext(kF5)}},
    {"F6", "\x1b[17~", {Ext(kF6)}},
    {"F10", "\x1b[21~", {Ext(kF10)}},
    {"F11", "\x1b[23~", {Ext(kF11)}},
    {"F12", "\x1b[24~", {Ext(kF12)}},
    {"Shift+F1", "\x1b[1;2P", {Ext(0x54, kShift)}},
    {"Ctrl+F5", "\x1b[15;5~", {Ext(0x62, kCtrl)}},
    {"Alt+F12", "\x1b[24;3~", {Ext(0x8C, kAlt)}},
    {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {Ext(kUp), Ext(kDown), Ext(kRight), Ext(kLeft)}},
    {"application arrows", "\x1bOA\x1bOD", {Ext(kUp), Ext(kLeft)}},
    {"Ctrl+Left", "\x1b[1;5D", {Ext(0x73, kCtrl)}},
    {"Shift+Up is Up", "\x1b[1;2A", {Ext(kUp, kShift)}},
    {"Home and End",
     "\x1b[H\x1b[F\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
     {Ext(kHome), Ext(kEnd), Ext(kHome), Ext(kEnd), Ext(kHome), Ext(kEnd)}},
    {"editing keys",
     "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
     {Ext(kInsert), Ext(kDelete), Ext(kPageUp), Ext(kPageDown)}},
    {"Shift+Tab", "\x1b[Z", {Ext(0x0F, kShift)}},
    {"keypad Enter", "\x1bOM", {Char(kEnter)}},
    {"UTF-8 to CP850", "ñáÇ€é", {Char(0xA4), Char(0xA0), Char(0x80), Char(0x82)}},
    {"picture of a control code is no key", "☺x", {Char('x')}},
    {"broken UTF-8 is skipped",
     "\xff\x80"
     "a\xc3",
     {Char('a')}},
    {"unknown sequences are dropped", "\x1b[99~\x1b[?1;2c\x1b[1;2;3;4;5Xq", {Char('q')}},
    {"Escape then text typed slowly", "\x1b[", {Char(kEscape), Char('[')}},
    {"a graphics answer that came late is no key",
     "\x1b_Gi=31;OK\x1b\\a\x1b]11;rgb:0000/0000/0000\x07"
     "b",
     {Char('a'), Char('b')}},
    {"a report never ended is taken as keys",
     "\x1b_Gq",
     {Char(kEscape), Char('_'), Char('G'), Char('q')}},
    {"paste arrives as typed keys",
     "\x1b[200~a\x1bñ\x03\r\nb\tc\x1b[201~d",
     {Char('a'), Char(0xA4), Char(kEnter), Char('b'), Char(kTab), Char('c'), Char('d')}},
    {"paste end marker alone outside a paste", "\x1b[201~x", {Char('x')}},
};

TEST(KeyDecoder, DecodesEachCaseWholeAndSplit) {
    for (const Case& c : kCases) {
        for (bool split : {false, true}) {
            KeyDecoder decoder;
            EXPECT_EQ(Describe(Decode(decoder, c.bytes, split)), Describe(c.keys))
                << c.what << (split ? " (one byte a read)" : "");
            EXPECT_FALSE(decoder.HasPending()) << c.what;
        }
    }
}

TEST(KeyDecoder, HoldsAPrefixUntilMoreComesOrTheInputGoesQuiet) {
    KeyDecoder decoder;
    std::vector<DecodedInput> out;
    auto feed = [&](std::string_view bytes) {
        decoder.Feed({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, out);
    };
    feed("\x1b");
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(decoder.HasPending());
    feed("[1");
    EXPECT_TRUE(out.empty());
    feed("3~");  // F3 arriving in three reads
    EXPECT_EQ(Describe(out), Describe({Ext(kF3)}));

    out.clear();
    feed("\x1b");
    decoder.Flush(out);  // quiet: Escape on its own
    feed("x");           // a letter typed after the delay is a letter, not Alt+X
    EXPECT_EQ(Describe(out), Describe({Char(kEscape), Char('x')}));

    out.clear();
    feed("\xc3");  // half of ñ
    EXPECT_TRUE(out.empty());
    feed("\xb1");
    EXPECT_EQ(Describe(out), Describe({Char(0xA4)}));
}

TEST(KeyDecoder, PasteSurvivesSplitEndMarkersAndQuietSpells) {
    KeyDecoder decoder;
    std::vector<DecodedInput> out;
    auto feed = [&](std::string_view bytes) {
        decoder.Feed({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, out);
    };
    feed("\x1b[200~ab\x1b[20");
    decoder.Flush(out);  // a pause inside a paste ends nothing
    EXPECT_TRUE(decoder.InPaste());
    feed("1~\x1b");
    decoder.Flush(out);
    EXPECT_EQ(Describe(out), Describe({Char('a'), Char('b'), Char(kEscape)}));
}

TEST(KeyDecoder, DescribedSequencesComeFirst) {
    // A terminal whose description gives F1 a sequence of its own, and one that clashes with a
    // common sequence (ESC [ A as F5 instead of Up).
    KeyDecoder decoder({{"\x1b[Mx", KeyPress::Extended(kF1)}, {"\x1b[A", KeyPress::Extended(kF5)}});
    EXPECT_EQ(Describe(Decode(decoder, "\x1b[Mx\x1b[A\x1b[B", true)),
              Describe({Ext(kF1), Ext(kF5), Ext(kDown)}));
}

TEST(KeyDecoder, EverySingleByteGivesAtMostOneKey) {
    for (int byte = 0; byte < 256; ++byte) {
        KeyDecoder decoder;
        const std::string bytes(1, char(byte));
        std::vector<DecodedInput> out = Decode(decoder, bytes, false);
        EXPECT_LE(out.size(), 1u) << byte;
        if (byte >= 32 && byte < 127) {
            EXPECT_EQ(Describe(out), Describe({Char(uint8_t(byte))})) << byte;
        }
        EXPECT_FALSE(decoder.HasPending()) << byte;
    }
}

TEST(KeyDecoder, NoiseNeverBuildsUpHeldBytes) {
    std::mt19937 random(8);
    KeyDecoder decoder;
    std::vector<DecodedInput> out;
    for (int round = 0; round < 2000; ++round) {
        uint8_t chunk[7];
        for (uint8_t& b : chunk) b = random() % 4 == 0 ? 0x1B : uint8_t(random());
        decoder.Feed(chunk, out);
        if (!decoder.InPaste()) {
            EXPECT_LE(decoder.Pending().size(), 40u);
        }
    }
}

}  // namespace
