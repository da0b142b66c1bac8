#pragma once

#include <string>

#include "console/console.h"

// A key wait that takes a whole key: one character, or NUL and the scan code of an extended
// key. Taking the scan code with its NUL keeps it from being read later as a key of its own:
// an arrow on the title screen would otherwise reach the menu as "P", Alt+B as "0", and PgUp
// at a letter choice would pick "I".
inline std::string WaitWholeKey() {
    std::string key = WaitKey();
    if (key.size() == 1 && key[0] == '\0') key += WaitKey();
    return key;
}
