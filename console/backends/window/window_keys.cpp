#include "console/backends/window/window_keys.h"

#include <array>
#include <utility>

#include "cp850/cp850.h"

namespace console::window {

namespace {

uint8_t ModifiersOf(uint16_t sdl_mod) {
    uint8_t mods = keys::kNone;
    if (sdl_mod & KMOD_SHIFT) mods |= keys::kShift;
    if (sdl_mod & KMOD_CTRL) mods |= keys::kCtrl;
    if (sdl_mod & KMOD_ALT) mods |= keys::kAlt;
    return mods;
}

// The editing keys, and the keypad as editing keys while Num Lock is off.
constexpr std::array<std::pair<SDL_Scancode, uint8_t>, 10> kEditingKeys = {{
    {SDL_SCANCODE_UP, keys::kUp},
    {SDL_SCANCODE_DOWN, keys::kDown},
    {SDL_SCANCODE_LEFT, keys::kLeft},
    {SDL_SCANCODE_RIGHT, keys::kRight},
    {SDL_SCANCODE_HOME, keys::kHome},
    {SDL_SCANCODE_END, keys::kEnd},
    {SDL_SCANCODE_PAGEUP, keys::kPageUp},
    {SDL_SCANCODE_PAGEDOWN, keys::kPageDown},
    {SDL_SCANCODE_INSERT, keys::kInsert},
    {SDL_SCANCODE_DELETE, keys::kDelete},
}};
constexpr std::array<std::pair<SDL_Scancode, uint8_t>, 10> kKeypadKeys = {{
    {SDL_SCANCODE_KP_8, keys::kUp},
    {SDL_SCANCODE_KP_2, keys::kDown},
    {SDL_SCANCODE_KP_4, keys::kLeft},
    {SDL_SCANCODE_KP_6, keys::kRight},
    {SDL_SCANCODE_KP_7, keys::kHome},
    {SDL_SCANCODE_KP_1, keys::kEnd},
    {SDL_SCANCODE_KP_9, keys::kPageUp},
    {SDL_SCANCODE_KP_3, keys::kPageDown},
    {SDL_SCANCODE_KP_0, keys::kInsert},
    {SDL_SCANCODE_KP_PERIOD, keys::kDelete},
}};

int FunctionKeyNumber(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return scancode - SDL_SCANCODE_F1 + 1;
    return 0;
}

int ExtendedScan(SDL_Scancode scancode, uint16_t sdl_mod) {
    if (int n = FunctionKeyNumber(scancode)) return keys::FunctionKeyScan(n);
    for (auto [code, scan] : kEditingKeys)
        if (code == scancode) return scan;
    if (!(sdl_mod & KMOD_NUM))
        for (auto [code, scan] : kKeypadKeys)
            if (code == scancode) return scan;
    return -1;
}

TranslatedKey Pressed(KeyPress key) { return {KeyAction::Press, key}; }

}  // namespace

TranslatedKey TranslateKeyDown(const SDL_Keysym& keysym) {
    const SDL_Scancode scancode = keysym.scancode;
    const uint8_t mods = ModifiersOf(keysym.mod);
    const bool ctrl_only = (mods & keys::kCtrl) && !(mods & keys::kAlt);

    if (scancode == SDL_SCANCODE_F5 && ctrl_only) return {KeyAction::Screenshot, {}};
    if (scancode == SDL_SCANCODE_INSERT && mods == keys::kShift)
        return {KeyAction::Paste, KeyPress::Extended(keys::kInsert, mods)};
    if (scancode == SDL_SCANCODE_PAUSE && ctrl_only) return {KeyAction::Break, {}};
    if (int scan = ExtendedScan(scancode, keysym.mod); scan >= 0)
        return Pressed(KeyPress::Extended(uint8_t(scan), mods));

    switch (scancode) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (mods == keys::kAlt) return {KeyAction::ToggleFullScreen, {}};
            return Pressed(KeyPress::Character(keys::kEnter, mods));
        case SDL_SCANCODE_ESCAPE:
            return Pressed(KeyPress::Character(keys::kEscape, mods));
        case SDL_SCANCODE_BACKSPACE:
            return Pressed(KeyPress::Character(keys::kBackspace, mods));
        case SDL_SCANCODE_TAB:
            return Pressed(KeyPress::Character(keys::kTab, mods));
        default:
            break;
    }

    // The left Alt with a letter or digit of the layout gives the BIOS's Alt scan code (the
    // text event the desktop may send too is dropped). The right Alt is left out: as AltGr it
    // types @, # and € on a Spanish keyboard.
    const SDL_Keycode sym = keysym.sym;
    const bool left_alt_only =
        (keysym.mod & KMOD_LALT) && !(keysym.mod & (KMOD_CTRL | KMOD_RALT | KMOD_MODE));
    if (left_alt_only && sym > 0 && sym < 128)
        if (uint8_t scan = keys::AltScan(uint8_t(sym)))
            return Pressed(KeyPress::Extended(scan, mods));

    // Ctrl with a letter of the layout types the control character, as on DOS; no text input
    // comes for these.
    if (ctrl_only && sym >= SDLK_a && sym <= SDLK_z) {
        uint8_t control = uint8_t(sym - SDLK_a + 1);
        if (control == keys::kCtrlC) return {KeyAction::Break, {}};
        KeyPress key = KeyPress::Character(control, mods);
        return sym == SDLK_v ? TranslatedKey{KeyAction::Paste, key} : Pressed(key);
    }
    return {};
}

std::vector<KeyPress> TextKeys(std::string_view utf8) {
    std::vector<KeyPress> out;
    for (size_t pos = 0; pos < utf8.size();) {
        auto code = cp850::FromUnicode(cp850::DecodeUtf8(utf8, pos));
        if (code && *code >= 32 && *code != 127) out.push_back(KeyPress::Character(*code));
    }
    return out;
}

}  // namespace console::window
