#pragma once
// What a paste types at a line being read, in any backend that has a clipboard.

#include <string_view>
#include <vector>

#include "console/keys.h"

namespace console {

// The pasted text's first line, cut to `room` characters (the cells left on the screen row),
// as CP850 keys: characters CP850 lacks as "?", tabs as blanks, other control characters left
// out.
std::vector<KeyPress> PastedLineKeys(std::string_view utf8, int room);

}  // namespace console
