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
// Two digits with a leading zero: 5 → "05".
std::string TwoDigits(int number);

}  // namespace dos
