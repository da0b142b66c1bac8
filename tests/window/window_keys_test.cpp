#include "console/backends/window/window_keys.h"

#include <gtest/gtest.h>

#include "console/pasted_keys.h"
#include "cp850/cp850.h"

namespace console::window {
namespace {

SDL_Keysym Key(SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN, uint16_t mod = KMOD_NONE) {
    SDL_Keysym keysym{};
    keysym.scancode = scancode;
    keysym.sym = sym;
    keysym.mod = mod;
    return keysym;
}

TEST(TranslateKeyDown, GivesTheDosKeys) {
    struct Case {
        SDL_Keysym keysym;
        KeyAction action;
        KeyPress key;
    };
    const Case cases[] = {
        {Key(SDL_SCANCODE_F1), KeyAction::Press, KeyPress::Extended(keys::kF1)},
        {Key(SDL_SCANCODE_F3), KeyAction::Press, KeyPress::Extended(0x3D)},
        {Key(SDL_SCANCODE_F10), KeyAction::Press, KeyPress::Extended(0x44)},
        {Key(SDL_SCANCODE_F11), KeyAction::Press, KeyPress::Extended(keys::kF11)},
        {Key(SDL_SCANCODE_F12), KeyAction::Press, KeyPress::Extended(keys::kF12)},
        {Key(SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT), KeyAction::Press,
         KeyPress::Extended(keys::kF1, keys::kShift)},
        {Key(SDL_SCANCODE_UP), KeyAction::Press, KeyPress::Extended(keys::kUp)},
        {Key(SDL_SCANCODE_PAGEDOWN), KeyAction::Press, KeyPress::Extended(keys::kPageDown)},
        {Key(SDL_SCANCODE_DELETE), KeyAction::Press, KeyPress::Extended(keys::kDelete)},
        {Key(SDL_SCANCODE_INSERT), KeyAction::Press, KeyPress::Extended(keys::kInsert)},
        // The keypad is a second set of editing keys while Num Lock is off, and types digits
        // (through text input) while it is on.
        {Key(SDL_SCANCODE_KP_8), KeyAction::Press, KeyPress::Extended(keys::kUp)},
        {Key(SDL_SCANCODE_KP_PERIOD), KeyAction::Press, KeyPress::Extended(keys::kDelete)},
        {Key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), KeyAction::None, {}},
        {Key(SDL_SCANCODE_RETURN), KeyAction::Press, KeyPress::Character(keys::kEnter)},
        {Key(SDL_SCANCODE_KP_ENTER), KeyAction::Press, KeyPress::Character(keys::kEnter)},
        {Key(SDL_SCANCODE_ESCAPE), KeyAction::Press, KeyPress::Character(keys::kEscape)},
        {Key(SDL_SCANCODE_BACKSPACE), KeyAction::Press, KeyPress::Character(keys::kBackspace)},
        {Key(SDL_SCANCODE_TAB), KeyAction::Press, KeyPress::Character(keys::kTab)},
        {Key(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), KeyAction::ToggleFullScreen, {}},
        {Key(SDL_SCANCODE_F5, SDLK_F5, KMOD_LCTRL), KeyAction::Screenshot, {}},
        {Key(SDL_SCANCODE_C, SDLK_c, KMOD_RCTRL), KeyAction::Break, {}},
        {Key(SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL), KeyAction::Break, {}},
        {Key(SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL), KeyAction::Press,
         KeyPress::Character(1, keys::kCtrl)},
        {Key(SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL), KeyAction::Press,
         KeyPress::Character(26, keys::kCtrl)},
        {Key(SDL_SCANCODE_V, SDLK_v, KMOD_LCTRL), KeyAction::Paste,
         KeyPress::Character(22, keys::kCtrl)},
        {Key(SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_LSHIFT), KeyAction::Paste,
         KeyPress::Extended(keys::kInsert, keys::kShift)},
        // Keys that type: their text comes as a text event, nothing here.
        {Key(SDL_SCANCODE_A, SDLK_a), KeyAction::None, {}},
        {Key(SDL_SCANCODE_SEMICOLON, 0xF1 /* ñ on a Spanish layout */), KeyAction::None, {}},
        {Key(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT), KeyAction::None, {}},
        // AltGr with a letter types (€, @ on a Spanish layout): never a control character.
        {Key(SDL_SCANCODE_E, SDLK_e, KMOD_LCTRL | KMOD_RALT), KeyAction::None, {}},
        {Key(SDL_SCANCODE_2, SDLK_2, KMOD_RALT), KeyAction::None, {}},
        {Key(SDL_SCANCODE_3, SDLK_3, KMOD_MODE), KeyAction::None, {}},
        // Alt with a letter or digit: the scan codes a PC BIOS gives (IBM's keyboard tables),
        // by the layout's letter, so Alt+A is 0x1E on a French layout's Q key too.
        {Key(SDL_SCANCODE_A, SDLK_a, KMOD_LALT), KeyAction::Press,
         KeyPress::Extended(0x1E, keys::kAlt)},
        {Key(SDL_SCANCODE_E, SDLK_e, KMOD_LALT), KeyAction::Press,
         KeyPress::Extended(0x12, keys::kAlt)},
        {Key(SDL_SCANCODE_B, SDLK_b, KMOD_LALT | KMOD_LSHIFT), KeyAction::Press,
         KeyPress::Extended(0x30, keys::kAlt | keys::kShift)},
        {Key(SDL_SCANCODE_Q, SDLK_a, KMOD_LALT), KeyAction::Press,
         KeyPress::Extended(0x1E, keys::kAlt)},
        {Key(SDL_SCANCODE_M, SDLK_m, KMOD_LALT), KeyAction::Press,
         KeyPress::Extended(0x32, keys::kAlt)},
        {Key(SDL_SCANCODE_1, SDLK_1, KMOD_LALT), KeyAction::Press,
         KeyPress::Extended(0x78, keys::kAlt)},
        {Key(SDL_SCANCODE_0, SDLK_0, KMOD_LALT), KeyAction::Press,
         KeyPress::Extended(0x81, keys::kAlt)},
        // Alt with a key DOS gives nothing for: nothing, and Ctrl+Alt is not Alt.
        {Key(SDL_SCANCODE_SEMICOLON, 0xF1, KMOD_LALT), KeyAction::None, {}},
        {Key(SDL_SCANCODE_A, SDLK_a, KMOD_LALT | KMOD_LCTRL), KeyAction::None, {}},
    };
    for (const Case& c : cases) {
        TranslatedKey translated = TranslateKeyDown(c.keysym);
        EXPECT_EQ(translated.action, c.action) << SDL_GetScancodeName(c.keysym.scancode);
        EXPECT_EQ(translated.key, c.key) << SDL_GetScancodeName(c.keysym.scancode);
    }
}

std::string Codes(const std::vector<KeyPress>& keys) {
    std::string out;
    for (KeyPress key : keys) out += char(key.code);
    return out;
}

TEST(TextKeys, TakesTypedTextAsCp850) {
    EXPECT_EQ(Codes(TextKeys("a")), "a");
    EXPECT_EQ(Codes(TextKeys("ñÑáü¿")), std::string("ñÑáü¿"_cp850));
    // An input method may hand over several characters at once.
    EXPECT_EQ(Codes(TextKeys("Peña 1")), std::string("Peña 1"_cp850));
    // Characters CP850 lacks, and control characters, type nothing.
    EXPECT_EQ(Codes(TextKeys("€x\x01☺")), "x");
}

TEST(PasteKeys, TypesTheFirstLineUpToTheEndOfTheRow) {
    EXPECT_EQ(Codes(PastedLineKeys("copy a:\\x.txt", 80)), "copy a:\\x.txt");
    EXPECT_EQ(Codes(PastedLineKeys("línea uno\nlínea dos", 80)), std::string("línea uno"_cp850));
    EXPECT_EQ(Codes(PastedLineKeys("abc\r\ndef", 80)), "abc");
    EXPECT_EQ(Codes(PastedLineKeys("abcdef", 4)), "abcd");
    EXPECT_EQ(Codes(PastedLineKeys("abc", 0)), "");
    EXPECT_EQ(Codes(PastedLineKeys("a\tb", 80)), "a b");
    EXPECT_EQ(Codes(PastedLineKeys("5 €, ☺", 80)), "5 ?, ?");
    EXPECT_EQ(Codes(PastedLineKeys("a\x07"
                                   "b\x7f"
                                   "c",
                                   80)),
              "abc");
    // Broken UTF-8 from another program is pasted as "?", not read past its end.
    EXPECT_EQ(Codes(PastedLineKeys("ab\xC3", 80)), "ab?");
    EXPECT_EQ(Codes(PastedLineKeys("", 80)), "");
}

}  // namespace
}  // namespace console::window
