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

std::string WrapWords(std::string_view text, size_t width) {
    if (width == 0) return std::string(text);
    std::string out;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        while (line.size() > width) {
            size_t cut = line.rfind(' ', width);
            size_t next = cut;
            if (cut == std::string_view::npos || cut == 0) {
                cut = next = width;  // one word fills the line
            } else {
                while (cut > 0 && line[cut - 1] == ' ') --cut;
                while (next < line.size() && line[next] == ' ') ++next;
            }
            out.append(line.substr(0, cut)).append("\n");
            line.remove_prefix(next);
        }
        out.append(line);
        if (end == std::string_view::npos) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

std::string TwoDigits(int number) {
    std::string digits = std::to_string(number);
    if (number >= 0 && number < 10) digits.insert(0, 1, '0');
    return digits;
}

}  // namespace dos
