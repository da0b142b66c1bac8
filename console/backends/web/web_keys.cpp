#include "console/backends/web/web_keys.h"

#include <array>
#include <optional>
#include <utility>

#include "cp850/cp850.h"

namespace console::web {

namespace {

uint8_t ModifiersOf(const BrowserKey& pressed) {
    uint8_t mods = keys::kNone;
    if (pressed.shift) mods |= keys::kShift;
    if (pressed.ctrl) mods |= keys::kCtrl;
    if (pressed.alt) mods |= keys::kAlt;
    return mods;
}

// Keys the browser names, with the keypad's editing keys (Num Lock off) among them.
constexpr std::array<std::pair<std::string_view, uint8_t>, 10> kEditingKeys = {{
    {"ArrowUp", keys::kUp},
    {"ArrowDown", keys::kDown},
    {"ArrowLeft", keys::kLeft},
    {"ArrowRight", keys::kRight},
    {"Home", keys::kHome},
    {"End", keys::kEnd},
    {"PageUp", keys::kPageUp},
    {"PageDown", keys::kPageDown},
    {"Insert", keys::kInsert},
    {"Delete", keys::kDelete},
}};

constexpr std::array<std::pair<std::string_view, uint8_t>, 4> kControlKeys = {{
    {"Enter", keys::kEnter},
    {"Escape", keys::kEscape},
    {"Backspace", keys::kBackspace},
    {"Tab", keys::kTab},
}};

int FunctionKeyNumber(std::string_view key) {
    if (key.size() < 2 || key.size() > 3 || key[0] != 'F') return 0;
    int n = 0;
    for (char c : key.substr(1)) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 ? n : 0;
}

// Alt with a key of the main block, named by its place ("KeyQ", "Digit1"): the extended key
// DOS gives for it, or 0.
uint8_t AltScan(std::string_view code) {
    if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
        return keys::AltScan(uint8_t(code[3]));
    if (code.size() == 6 && code.starts_with("Digit") && code[5] >= '0' && code[5] <= '9')
        return keys::AltScan(uint8_t(code[5]));
    if (code == "Minus") return keys::AltScan('-');
    if (code == "Equal") return keys::AltScan('=');
    return 0;
}

TranslatedKey Pressed(KeyPress key) { return {KeyAction::Press, key}; }

// The one character `key` holds, or nothing when it holds a name or several characters.
std::optional<char32_t> SingleCharacter(std::string_view key) {
    if (key.empty()) return std::nullopt;
    size_t pos = 0;
    char32_t c = cp850::DecodeUtf8(key, pos);
    if (pos != key.size()) return std::nullopt;
    return c;
}

}  // namespace

TranslatedKey TranslateBrowserKey(const BrowserKey& pressed) {
    const uint8_t mods = ModifiersOf(pressed);
    const bool ctrl_only = pressed.ctrl && !pressed.alt && !pressed.alt_graph;
    const bool alt_only = pressed.alt && !pressed.ctrl && !pressed.alt_graph;
    const std::string_view key = pressed.key;

    if ((key == "Pause" || key == "Cancel") && ctrl_only) return {KeyAction::Break, {}};
    if (key == "Insert" && mods == keys::kShift)
        return {KeyAction::Paste, KeyPress::Extended(keys::kInsert, mods)};
    if (int n = FunctionKeyNumber(key))
        return Pressed(KeyPress::Extended(keys::FunctionKeyScan(n), mods));
    for (auto [name, scan] : kEditingKeys)
        if (key == name) return Pressed(KeyPress::Extended(scan, mods));
    for (auto [name, code] : kControlKeys)
        if (key == name) return Pressed(KeyPress::Character(code, mods));

    if (alt_only) {
        if (uint8_t scan = AltScan(pressed.code)) return Pressed(KeyPress::Extended(scan, mods));
        return {};
    }
    std::optional<char32_t> character = SingleCharacter(key);
    if (!character) return {};  // "Dead", "Shift", "Process" and other names
    if (ctrl_only) {
        // Ctrl with a letter of the layout types the control character, as on DOS.
        char32_t letter = *character | 0x20;
        if (letter < U'a' || letter > U'z') return {};
        const uint8_t control = uint8_t(letter - U'a' + 1);
        if (control == keys::kCtrlC) return {KeyAction::Break, {}};
        KeyPress typed = KeyPress::Character(control, mods);
        return letter == U'v' ? TranslatedKey{KeyAction::Paste, typed} : Pressed(typed);
    }
    if (pressed.alt && pressed.ctrl && !pressed.alt_graph) return {};
    std::optional<uint8_t> code = cp850::FromUnicode(*character);
    // FromUnicode also maps the pictures of the control glyphs to codes below 32; those are
    // typed with Ctrl, not as characters.
    if (!code || *code < 32 || *code == 127) return {};
    return Pressed(KeyPress::Character(*code));
}

}  // namespace console::web
