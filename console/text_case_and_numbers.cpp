// Text helpers of the console: upper case in CP850, and numbers as BASIC's STR$ writes them.

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "console/console.h"

namespace {

// a–z and the accented small letters of CP850 to their capitals, where CP850 has them.
constexpr std::array<uint8_t, 256> MakeUpperTable() {
    std::array<uint8_t, 256> table{};
    for (int code = 0; code < 256; ++code) {
        table[code] = uint8_t(code);
        char32_t c = cp850::ToUnicode(uint8_t(code));
        char32_t upper = 0;
        if (c >= U'a' && c <= U'z') upper = c - 32;
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) upper = c - 0x20;
        if (upper)
            if (auto capital = cp850::FromUnicode(upper)) table[code] = *capital;
    }
    return table;
}

constexpr std::array<uint8_t, 256> kUpper = MakeUpperTable();

}  // namespace

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = char(kUpper[uint8_t(c)]);
    return out;
}

// Whole numbers print as digits; others with up to 7 significant digits, without the zero
// before the point (" .5"), and an exponent past that ("1E+07").
std::string NumberText(double number) {
    std::string digits;
    double magnitude = std::fabs(number);
    if (number == std::floor(number) && magnitude < 1e7) {
        digits = std::to_string(static_cast<long long>(magnitude));
    } else {
        char text[32];
        std::snprintf(text, sizeof text, "%.7G", magnitude);
        digits = text;
        if (digits.rfind("0.", 0) == 0) digits.erase(0, 1);
    }
    return (number < 0 ? "-" : " ") + digits;
}
