#include "console/pasted_keys.h"

#include "cp850/cp850.h"

namespace console {

std::vector<KeyPress> PastedLineKeys(std::string_view utf8, int room) {
    std::vector<KeyPress> out;
    for (size_t pos = 0; pos < utf8.size() && int(out.size()) < room;) {
        char32_t c = cp850::DecodeUtf8(utf8, pos);
        if (c == U'\n' || c == U'\r') break;
        if (c == U'\t') c = U' ';
        if (c < 32 || c == 127 || (c >= 0x80 && c < 0xA0)) continue;
        auto code = cp850::FromUnicode(c);
        // FromUnicode also maps the pictures of the control glyphs back to codes below 32,
        // which a typed line doesn't take.
        out.push_back(KeyPress::Character(code && *code >= 32 ? *code : uint8_t('?')));
    }
    return out;
}

}  // namespace console
