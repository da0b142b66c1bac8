#include "console/backends/terminal/key_sequences.h"

#include <array>
#include <charconv>

namespace console::terminal {

namespace {

using namespace keys;

struct ModifiedScans {
    uint8_t base, shift, ctrl, alt;
};

// What a PC keyboard's BIOS reports for these keys with a modifier held. Shift with an
// editing or arrow key gives the plain key, as with Num Lock off.
constexpr std::array<ModifiedScans, 22> kModifiedScans = {{
    {kF1, 0x54, 0x5E, 0x68},        {kF2, 0x55, 0x5F, 0x69},
    {kF3, 0x56, 0x60, 0x6A},        {kF4, 0x57, 0x61, 0x6B},
    {kF5, 0x58, 0x62, 0x6C},        {kF6, 0x59, 0x63, 0x6D},
    {kF7, 0x5A, 0x64, 0x6E},        {kF8, 0x5B, 0x65, 0x6F},
    {kF9, 0x5C, 0x66, 0x70},        {kF10, 0x5D, 0x67, 0x71},
    {kF11, 0x87, 0x89, 0x8B},       {kF12, 0x88, 0x8A, 0x8C},
    {kHome, kHome, 0x77, 0x97},     {kUp, kUp, 0x8D, 0x98},
    {kPageUp, kPageUp, 0x84, 0x99}, {kLeft, kLeft, 0x73, 0x9B},
    {kRight, kRight, 0x74, 0x9D},   {kEnd, kEnd, 0x75, 0x9F},
    {kDown, kDown, 0x91, 0xA0},     {kPageDown, kPageDown, 0x76, 0xA1},
    {kInsert, kInsert, 0x92, 0xA2}, {kDelete, kDelete, 0x93, 0xA3},
}};

// The key of "ESC [ n ~" (VT220 editing keypad and function keys).
std::optional<uint8_t> TildeKeyScan(int number) {
    switch (number) {
        case 1:
        case 7:
            return kHome;
        case 2:
            return kInsert;
        case 3:
            return kDelete;
        case 4:
        case 8:
            return kEnd;
        case 5:
            return kPageUp;
        case 6:
            return kPageDown;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return uint8_t(kF1 + number - 11);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return uint8_t(kF6 + number - 17);
        case 23:
            return kF11;
        case 24:
            return kF12;
        default:
            return std::nullopt;
    }
}

std::optional<uint8_t> LetterKeyScan(char final_byte) {
    switch (final_byte) {
        case 'A':
            return kUp;
        case 'B':
            return kDown;
        case 'C':
            return kRight;
        case 'D':
            return kLeft;
        case 'H':
            return kHome;
        case 'F':
            return kEnd;
        case 'P':
            return kF1;
        case 'Q':
            return kF2;
        case 'R':
            return kF3;
        case 'S':
            return kF4;
        default:
            return std::nullopt;
    }
}

// "n;m" into n and m; both default to 1. False for anything but digits and one semicolon.
bool ParseParameters(std::string_view params, int& first, int& second) {
    first = second = 1;
    size_t semicolon = params.find(';');
    std::string_view a = params.substr(0, semicolon);
    std::string_view b =
        semicolon == std::string_view::npos ? std::string_view{} : params.substr(semicolon + 1);
    auto parse = [](std::string_view text, int& value) {
        if (text.empty()) return true;
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        return error == std::errc{} && end == text.data() + text.size() && value >= 0 &&
               value < 1000;
    };
    return parse(a, first) && parse(b, second);
}

// The xterm modifier parameter as keys::Modifier bits.
uint8_t ModifierBits(int parameter) {
    int bits = parameter - 1;
    if (bits <= 0) return kNone;
    return uint8_t(((bits & 1) ? kShift : 0) | ((bits & 2) ? kAlt : 0) | ((bits & 4) ? kCtrl : 0));
}

}  // namespace

KeyPress ModifiedKey(uint8_t scan, uint8_t modifiers) {
    if (modifiers == kNone) return KeyPress::Extended(scan);
    for (const ModifiedScans& entry : kModifiedScans) {
        if (entry.base != scan) continue;
        uint8_t modified = (modifiers & kAlt)    ? entry.alt
                           : (modifiers & kCtrl) ? entry.ctrl
                                                 : entry.shift;
        return KeyPress::Extended(modified, modifiers);
    }
    return KeyPress::Extended(scan, modifiers);
}

std::optional<KeyPress> KeyForCsi(std::string_view params, char final_byte) {
    int first = 1, second = 1;
    if (!ParseParameters(params, first, second)) return std::nullopt;
    if (final_byte == 'Z') return KeyPress::Extended(0x0F, kShift);  // Shift+Tab
    std::optional<uint8_t> scan =
        final_byte == '~' ? TildeKeyScan(first) : LetterKeyScan(final_byte);
    if (!scan) return std::nullopt;
    return ModifiedKey(*scan, ModifierBits(second));
}

std::optional<KeyPress> KeyForSs3(char final_byte) {
    if (final_byte == 'M') return KeyPress::Character(keys::kEnter);  // keypad Enter
    std::optional<uint8_t> scan = LetterKeyScan(final_byte);
    if (!scan) return std::nullopt;
    return KeyPress::Extended(*scan);
}

std::optional<KeyPress> KeyForLinuxFunction(char letter) {
    if (letter < 'A' || letter > 'E') return std::nullopt;
    return KeyPress::Extended(uint8_t(kF1 + (letter - 'A')));
}

std::optional<KeyPress> AltKey(uint8_t character) {
    if (uint8_t scan = keys::AltScan(character)) return KeyPress::Extended(scan, kAlt);
    return std::nullopt;
}

}  // namespace console::terminal
