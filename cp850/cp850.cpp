#include "cp850/cp850.h"

namespace cp850 {

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string ToUtf8(std::string_view cp850_text) {
    std::string out;
    out.reserve(cp850_text.size());
    for (char c : cp850_text) AppendUtf8(out, ToUnicode(uint8_t(c)));
    return out;
}

std::string FromUtf8(std::string_view utf8_text, char replacement) {
    std::string out;
    out.reserve(utf8_text.size());
    for (size_t pos = 0; pos < utf8_text.size();) {
        auto code = FromUnicode(DecodeUtf8(utf8_text, pos));
        out += code ? char(*code) : replacement;
    }
    return out;
}

}  // namespace cp850
