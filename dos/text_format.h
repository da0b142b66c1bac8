#pragma once
// Number and column formatting in the Spanish country format that listings use.

#include <cstdint>
#include <string>
#include <string_view>

namespace dos {

// 1234567 → "1.234.567".
std::string WithThousands(uint64_t number);
std::string PadLeft(std::string_view text, size_t width);
std::string PadRight(std::string_view text, size_t width);
// A message broken into lines of at most `width` characters (CP850, one a column), between
// words where it can; a word longer than a line is cut. "\n" in the text ends a line too.
std::string WrapWords(std::string_view text, size_t width);
// Two digits with a leading zero: 5 → "05".
std::string TwoDigits(int number);

}  // namespace dos
