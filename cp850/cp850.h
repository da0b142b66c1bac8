#pragma once
// Code page 850: the character set of every text inside the programs, as on a DOS machine.
// Source files are UTF-8; a literal written "..."_cp850 is converted to CP850 bytes at compile
// time, and a character that CP850 lacks stops the build. Conversion at run time happens only
// at the edges (backends, capture, host file names).

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cp850 {

// Unicode of each CP850 code as text; codes below 32 and 127 are the control characters.
inline constexpr std::array<char32_t, 128> kUpperHalf = {
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç',      U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä',
    U'Å', U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û',      U'ù', U'ÿ', U'Ö', U'Ü', U'ø', U'£', U'Ø',
    U'×', U'ƒ', U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ',      U'ª', U'º', U'¿', U'®', U'¬', U'½', U'¼',
    U'¡', U'«', U'»', U'░', U'▒', U'▓', U'│', U'┤',      U'Á', U'Â', U'À', U'©', U'╣', U'║', U'╗',
    U'╝', U'¢', U'¥', U'┐', U'└', U'┴', U'┬', U'├',      U'─', U'┼', U'ã', U'Ã', U'╚', U'╔', U'╩',
    U'╦', U'╠', U'═', U'╬', U'¤', U'ð', U'Ð', U'Ê',      U'Ë', U'È', U'ı', U'Í', U'Î', U'Ï', U'┘',
    U'┌', U'█', U'▄', U'¦', U'Ì', U'▀', U'Ó', U'ß',      U'Ô', U'Ò', U'õ', U'Õ', U'µ', U'þ', U'Þ',
    U'Ú', U'Û', U'Ù', U'ý', U'Ý', U'¯', U'´', U'\u00AD', U'±', U'‗', U'¾', U'¶', U'§', U'÷', U'¸',
    U'°', U'¨', U'·', U'¹', U'³', U'²', U'■', U'\u00A0'};

// What the glyphs of codes 0 to 31 and 127 depict on a VGA screen.
inline constexpr std::array<char32_t, 32> kControlGlyphs = {
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼'};
inline constexpr char32_t kDeleteGlyph = U'⌂';

constexpr char32_t ToUnicode(uint8_t code) {
    return code < 128 ? char32_t(code) : kUpperHalf[code - 128];
}

// The character a glyph shows, for screen views: controls as their VGA pictures.
constexpr char32_t GlyphToUnicode(uint8_t code) {
    if (code < 32) return kControlGlyphs[code];
    if (code == 127) return kDeleteGlyph;
    return ToUnicode(code);
}

constexpr std::optional<uint8_t> FromUnicode(char32_t c) {
    if (c < 128) return uint8_t(c);
    for (size_t i = 0; i < kUpperHalf.size(); ++i)
        if (kUpperHalf[i] == c) return uint8_t(128 + i);
    for (size_t i = 1; i < kControlGlyphs.size(); ++i)
        if (kControlGlyphs[i] == c) return uint8_t(i);
    if (c == kDeleteGlyph) return uint8_t(127);
    return std::nullopt;
}

// Bytes a UTF-8 sequence with this lead byte takes: 1 to 4, or 0 for a byte that can't lead
// one (a continuation byte, 0xF8 and above).
constexpr size_t Utf8SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x06) return 2;
    if ((lead >> 4) == 0x0E) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

// Decodes one UTF-8 sequence at text[pos], advancing pos; a malformed byte gives U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return uint8_t(text[i]); };
    uint8_t lead = byte(pos);
    const size_t length = Utf8SequenceLength(lead);
    if (length == 0 || pos + length > text.size()) {
        ++pos;
        return U'\uFFFD';
    }
    const size_t extra = length - 1;
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    for (size_t i = 1; i <= extra; ++i) {
        uint8_t b = byte(pos + i);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return U'\uFFFD';
        }
        c = (c << 6) | (b & 0x3F);
    }
    pos += extra + 1;
    return c;
}

void AppendUtf8(std::string& out, char32_t c);
std::string ToUtf8(std::string_view cp850_text);
// Characters CP850 lacks become `replacement`.
std::string FromUtf8(std::string_view utf8_text, char replacement = '?');

template <size_t N>
struct Utf8Literal {
    char bytes[N]{};
    consteval Utf8Literal(const char (&text)[N]) {
        for (size_t i = 0; i < N; ++i) bytes[i] = text[i];
    }
    constexpr std::string_view view() const { return {bytes, N - 1}; }
};

template <Utf8Literal S>
consteval size_t Cp850Length() {
    size_t count = 0;
    for (size_t pos = 0; pos < S.view().size(); ++count) {
        char32_t c = DecodeUtf8(S.view(), pos);
        if (!FromUnicode(c)) throw "character not in code page 850";
    }
    return count;
}

template <Utf8Literal S>
struct Cp850Storage {
    static constexpr auto value = [] {
        std::array<char, Cp850Length<S>() + 1> out{};
        size_t n = 0;
        for (size_t pos = 0; pos < S.view().size();)
            out[n++] = char(*FromUnicode(DecodeUtf8(S.view(), pos)));
        return out;
    }();
};

}  // namespace cp850

template <cp850::Utf8Literal S>
constexpr std::string_view operator""_cp850() {
    return {cp850::Cp850Storage<S>::value.data(), cp850::Cp850Storage<S>::value.size() - 1};
}
