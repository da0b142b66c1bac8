#include "dos/text_format.h"

namespace dos {

std::string WithThousands(uint64_t number) {
    std::string digits = std::to_string(number);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
        out += digits[i];
    }
    return out;
}

std::string PadLeft(std::string_view text, size_t width) {
    return text.size() >= width ? std::string(text)
                                : std::string(width - text.size(), ' ') + std::string(text);
}

std::string PadRight(std::string_view text, size_t width) {
    return text.size() >= width ? std::string(text)
                                : std::string(text) + std::string(width - text.size(), ' ');
}

std::string TwoDigits(int number) {
    std::string digits = std::to_string(number);
    if (number >= 0 && number < 10) digits.insert(0, 1, '0');
    return digits;
}

}  // namespace dos
