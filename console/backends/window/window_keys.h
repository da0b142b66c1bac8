#pragma once
// The keyboard of the window as a DOS program sees it. Keys that type a character come through
// SDL's text input (so dead keys and a Spanish layout work) and are taken as CP850; the others
// come as key-down events and become DOS keys: control characters, or NUL and a scan code.

#include <SDL_keyboard.h>

#include <string_view>
#include <vector>

#include "console/keys.h"

namespace console::window {

enum class KeyAction {
    None,              // a key that types text, a lone modifier, or one DOS has no code for
    Press,             // hand `key` to the program
    Break,             // Ctrl+C, Ctrl+Pause
    ToggleFullScreen,  // Alt+Enter
    Screenshot,        // Ctrl+F5
    Paste,             // Shift+Insert, Ctrl+V; `key` is what the key means when not pasting
};

struct TranslatedKey {
    KeyAction action = KeyAction::None;
    KeyPress key;
};

TranslatedKey TranslateKeyDown(const SDL_Keysym& keysym);

// The keys that typed text gives: each character as its CP850 code; characters CP850 lacks and
// control characters give none.
std::vector<KeyPress> TextKeys(std::string_view utf8);

}  // namespace console::window
