#pragma once
// Lines of a message for a narrow terminal, broken between words.

#include <string>
#include <string_view>
#include <vector>

namespace console::terminal {

// `text` (UTF-8) in lines of at most `width` characters, broken at blanks (which the break
// takes); a word longer than a line is cut.
std::vector<std::u32string> WrapWords(std::string_view text, int width);

}  // namespace console::terminal
