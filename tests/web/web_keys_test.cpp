// Keyboard events of a web page as DOS keys. Each row is what Chromium reports for a key
// pressed on a real layout (key, code and modifiers as seen in its KeyboardEvent).

#include "console/backends/web/web_keys.h"

#include <gtest/gtest.h>

#include "console/pasted_keys.h"

namespace {

using console::PastedLineKeys;
using console::web::BrowserKey;
using console::web::KeyAction;
using console::web::TranslateBrowserKey;

struct KeyCase {
    const char* what;
    BrowserKey pressed;
    KeyAction action;
    KeyPress key;
};

BrowserKey Key(const char* key, const char* code, const char* mods = "") {
    BrowserKey pressed{key, code};
    for (const char* m = mods; *m; ++m) {
        pressed.shift |= *m == 's';
        pressed.ctrl |= *m == 'c';
        pressed.alt |= *m == 'a';
        pressed.alt_graph |= *m == 'G';
    }
    return pressed;
}

const KeyCase kCases[] = {
    {"a letter", Key("x", "KeyX"), KeyAction::Press, KeyPress::Character('x')},
    {"a capital", Key("X", "KeyX", "s"), KeyAction::Press, KeyPress::Character('X')},
    {"Spanish ñ", Key("ñ", "Semicolon"), KeyAction::Press, KeyPress::Character(0xA4)},
    {"é composed after a dead key", Key("é", "KeyE"), KeyAction::Press, KeyPress::Character(0x82)},
    {"the dead key itself", Key("Dead", "BracketLeft"), KeyAction::None, {}},
    {"ç on a French layout", Key("ç", "Digit9"), KeyAction::Press, KeyPress::Character(0x87)},
    {"AltGr reported as Ctrl+Alt", Key("@", "Digit2", "caG"), KeyAction::Press,
     KeyPress::Character('@')},
    {"a character CP850 lacks", Key("€", "KeyE", "G"), KeyAction::None, {}},
    {"Enter", Key("Enter", "Enter"), KeyAction::Press, KeyPress::Character(keys::kEnter)},
    {"Escape", Key("Escape", "Escape"), KeyAction::Press, KeyPress::Character(keys::kEscape)},
    {"Backspace", Key("Backspace", "Backspace"), KeyAction::Press,
     KeyPress::Character(keys::kBackspace)},
    {"F1", Key("F1", "F1"), KeyAction::Press, KeyPress::Extended(keys::kF1)},
    {"F10", Key("F10", "F10"), KeyAction::Press, KeyPress::Extended(keys::kF10)},
    {"F12", Key("F12", "F12"), KeyAction::Press, KeyPress::Extended(keys::kF12)},
    {"Shift+F3 keeps Shift", Key("F3", "F3", "s"), KeyAction::Press,
     KeyPress::Extended(keys::kF3, keys::kShift)},
    {"an arrow", Key("ArrowUp", "ArrowUp"), KeyAction::Press, KeyPress::Extended(keys::kUp)},
    {"the keypad without Num Lock", Key("End", "Numpad1"), KeyAction::Press,
     KeyPress::Extended(keys::kEnd)},
    {"the keypad with Num Lock", Key("1", "Numpad1"), KeyAction::Press, KeyPress::Character('1')},
    {"Delete", Key("Delete", "Delete"), KeyAction::Press, KeyPress::Extended(keys::kDelete)},
    {"Alt+X gives its scan code", Key("x", "KeyX", "a"), KeyAction::Press,
     KeyPress::Extended(0x2D, keys::kAlt)},
    {"Alt+Q on an AZERTY key", Key("a", "KeyQ", "a"), KeyAction::Press,
     KeyPress::Extended(0x10, keys::kAlt)},
    {"Alt+1", Key("1", "Digit1", "a"), KeyAction::Press, KeyPress::Extended(0x78, keys::kAlt)},
    {"Alt+0", Key("0", "Digit0", "a"), KeyAction::Press, KeyPress::Extended(0x81, keys::kAlt)},
    {"Ctrl+C", Key("c", "KeyC", "c"), KeyAction::Break, {}},
    {"Ctrl+Break", Key("Cancel", "Pause", "c"), KeyAction::Break, {}},
    {"Ctrl+Z", Key("z", "KeyZ", "c"), KeyAction::Press, KeyPress::Character(26, keys::kCtrl)},
    {"Ctrl+V pastes", Key("v", "KeyV", "c"), KeyAction::Paste,
     KeyPress::Character(22, keys::kCtrl)},
    {"Shift+Insert pastes", Key("Insert", "Insert", "s"), KeyAction::Paste,
     KeyPress::Extended(keys::kInsert, keys::kShift)},
    {"Shift alone", Key("Shift", "ShiftLeft", "s"), KeyAction::None, {}},
    {"a name of no DOS key", Key("AudioVolumeUp", "AudioVolumeUp"), KeyAction::None, {}},
    {"F13 is no PC key", Key("F13", "F13"), KeyAction::None, {}},
};

TEST(WebKeys, BrowserKeysBecomeDosKeys) {
    for (const KeyCase& c : kCases) {
        console::web::TranslatedKey got = TranslateBrowserKey(c.pressed);
        EXPECT_EQ(got.action, c.action) << c.what;
        if (c.action == KeyAction::Press || c.action == KeyAction::Paste) {
            EXPECT_EQ(got.key, c.key) << c.what;
        }
    }
}

TEST(WebKeys, PasteTakesTheFirstLineAsFarAsTheRowHasRoom) {
    auto codes = [](const std::vector<KeyPress>& keys) {
        std::string text;
        for (KeyPress key : keys) text += char(key.code);
        return text;
    };
    EXPECT_EQ(codes(PastedLineKeys("copy a b\nsecond line", 80)), "copy a b");
    EXPECT_EQ(codes(PastedLineKeys("a\tb", 80)), "a b");
    EXPECT_EQ(codes(PastedLineKeys("año €", 80)), "a\xA4o ?");
    EXPECT_EQ(codes(PastedLineKeys("abcdef", 3)), "abc");
    EXPECT_EQ(codes(PastedLineKeys("", 80)), "");
}

}  // namespace
