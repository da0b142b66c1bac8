#pragma once
// The key script of a headless run: each character is a key typed (UTF-8, taken as CP850), a
// newline is Enter, {NAME} a named key, {WAIT s} lets s seconds of virtual time pass before
// the next key can be pressed. Read one byte at a time, never ahead, so that a chained program
// goes on reading where the last one stopped.

#include <functional>
#include <optional>
#include <string>

#include "console/keys.h"

namespace console {

struct ScriptKey {
    KeyPress key;
    double wait_before = 0;  // seconds of {WAIT} between the previous key and this one
    std::string text;        // as written in the script, to hand on to a chained program
};

class KeyScript {
public:
    // `read_byte` returns the next byte, or nothing at the end of the script.
    explicit KeyScript(std::function<std::optional<char>()> read_byte)
        : read_byte_(std::move(read_byte)) {}
    // The next key, or nothing when the script has ended. Unknown names are reported on stderr
    // and skipped.
    std::optional<ScriptKey> Next();

private:
    std::optional<char> Byte();
    std::function<std::optional<char>()> read_byte_;
};

// A named key of the script ("F1", "ESC" …), or nothing for an unknown name.
std::optional<KeyPress> NamedKey(const std::string& name);

}  // namespace console
