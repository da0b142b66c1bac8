#pragma once
// Keys of a web page as a DOS program sees them. A browser reports each key press as a
// KeyboardEvent: `key` is what the keyboard layout makes of it (a character, composed with a
// dead key before it where there was one, or a name such as "ArrowUp"), `code` the physical key
// ("KeyX"), whatever the layout. Characters are taken from `key`, so every layout types its
// own letters; Alt with a letter gives the PC's Alt scan code of the physical key, as a DOS
// keyboard does.

#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace console::web {

struct BrowserKey {
    std::string key;
    std::string code;
    bool shift = false, ctrl = false, alt = false;
    bool alt_graph = false;  // AltGr, which some systems also report as Ctrl+Alt
};

enum class KeyAction {
    None,   // no DOS key: a dead key, a modifier alone, a key DOS has no code for
    Press,  // `key` is the DOS key
    Break,  // Ctrl+C or Ctrl+Break
    Paste,  // Ctrl+V or Shift+Insert: the page's paste brings the text; `key` is the key itself
};

struct TranslatedKey {
    KeyAction action = KeyAction::None;
    KeyPress key;
};

TranslatedKey TranslateBrowserKey(const BrowserKey& pressed);

}  // namespace console::web
