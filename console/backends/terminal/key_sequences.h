#pragma once
// The escape sequences that xterm-like terminals, VT terminals and the Linux console send for
// the keys without a character, and the scan codes a PC keyboard gives for those keys with
// Shift, Ctrl or Alt held.

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/keys.h"

namespace console::terminal {

// The key of a control sequence "ESC [ params final" (CSI), or nothing for one that names no
// key (a report, a mouse event, a key we don't know).
std::optional<KeyPress> KeyForCsi(std::string_view params, char final_byte);
// The key of "ESC O final" (SS3, the application-mode keypad and F1 to F4).
std::optional<KeyPress> KeyForSs3(char final_byte);
// "ESC [ [ letter": F1 to F5 on the Linux console.
std::optional<KeyPress> KeyForLinuxFunction(char letter);
// Alt held with a printable key, sent as ESC and the key: the PC's Alt scan code for letters
// and digits, nothing for other characters.
std::optional<KeyPress> AltKey(uint8_t character);

// The extended key `scan` with the xterm modifier parameter (1 + Shift 1, Alt 2, Ctrl 4) applied,
// as a PC keyboard reports it: Shift+F1 and Ctrl+Left have scan codes of their own.
KeyPress ModifiedKey(uint8_t scan, uint8_t modifiers);

}  // namespace console::terminal
