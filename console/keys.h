#pragma once
// Keys as a DOS program sees them: a character, or NUL followed by a scan code for the keys
// that have no character (function keys, arrows, editing keys).

#include <cstdint>

namespace keys {

inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kTab = 9;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kEscape = 27;
inline constexpr uint8_t kCtrlC = 3;

// Scan codes of the extended keys.
enum Scan : uint8_t {
    kF1 = 0x3B,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kHome = 0x47,
    kUp = 0x48,
    kPageUp = 0x49,
    kLeft = 0x4B,
    kRight = 0x4D,
    kEnd = 0x4F,
    kDown = 0x50,
    kPageDown = 0x51,
    kInsert = 0x52,
    kDelete = 0x53,
    kF11 = 0x85,
    kF12 = 0x86,
};

// Scan code of function key n (1 to 12), as trapped by TrapKey.
constexpr uint8_t FunctionKeyScan(int n) {
    return n <= 10 ? uint8_t(kF1 + n - 1) : uint8_t(kF11 + n - 11);
}

enum Modifier : uint8_t { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// The scan code the PC's BIOS gives for Alt with a letter, a digit, '-' or '=' (the key's own
// scan code for letters; 0x78 on for the digit row), or 0 where Alt gives no key.
constexpr uint8_t AltScan(uint8_t character) {
    constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr uint8_t kRowStarts[] = {0x10, 0x1E, 0x2C};
    const uint8_t lower =
        character >= 'A' && character <= 'Z' ? uint8_t(character + 32) : character;
    for (int row = 0; row < 3; ++row)
        for (int at = 0; kRows[row][at]; ++at)
            if (kRows[row][at] == lower) return uint8_t(kRowStarts[row] + at);
    if (character >= '1' && character <= '9') return uint8_t(0x78 + character - '1');
    if (character == '0') return 0x81;
    if (character == '-') return 0x82;
    if (character == '=') return 0x83;
    return 0;
}

}  // namespace keys

struct KeyPress {
    uint8_t code = 0;       // the character; 0 for an extended key
    uint8_t scan = 0;       // the scan code of an extended key
    uint8_t modifiers = 0;  // keys::Modifier bits, where the backend knows them

    bool IsExtended() const { return code == 0; }
    static KeyPress Character(uint8_t c, uint8_t mods = 0) { return {c, 0, mods}; }
    static KeyPress Extended(uint8_t s, uint8_t mods = 0) { return {0, s, mods}; }
    bool operator==(const KeyPress&) const = default;
};
