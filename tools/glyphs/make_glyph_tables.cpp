// Turns the VGA-style console fonts Uni2-VGA8/14/16 (PSF, from Debian's console-setup-linux)
// into the glyph tables of the console layer: one bitmap per CP850 code for cells of 8×8, 8×14
// and 8×16 pixels. Run once; its output is committed (make glyphs).
//
// Uni2 draws the double and mixed box lines with its single-line glyphs, so the line
// characters come as one family from the first font that gives each its own shape (FullGreek);
// taking them all from one font keeps single and double strokes on the same rows.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cp850/cp850.h"

namespace {

struct PsfFont {
    bool fills_gaps = true;  // false: consulted for the line characters only
    int height = 0;
    std::vector<std::vector<uint8_t>> glyphs;
    std::map<char32_t, size_t> glyph_of;
};

std::vector<uint8_t> ReadGzip(const std::string& path) {
    std::vector<uint8_t> data;
    gzFile file = gzopen(path.c_str(), "rb");
    if (!file) return data;
    uint8_t buffer[65536];
    int n;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0)
        data.insert(data.end(), buffer, buffer + n);
    gzclose(file);
    return data;
}

// PSF version 1: 2-byte magic 36 04, mode, height; 256 or 512 glyphs; optional table of
// UCS-2 code points per glyph, each list ended by FFFF (FFFE starts sequences, skipped).
bool ParsePsf1(const std::vector<uint8_t>& d, PsfFont& font) {
    if (d.size() < 4 || d[0] != 0x36 || d[1] != 0x04) return false;
    int mode = d[2];
    font.height = d[3];
    size_t count = (mode & 1) ? 512 : 256;
    size_t pos = 4;
    if (pos + count * font.height > d.size()) return false;
    for (size_t g = 0; g < count; ++g, pos += font.height)
        font.glyphs.emplace_back(d.begin() + pos, d.begin() + pos + font.height);
    if (!(mode & 2)) return true;
    for (size_t g = 0; g < count && pos + 1 < d.size();) {
        char32_t c = d[pos] | (d[pos + 1] << 8);
        pos += 2;
        if (c == 0xFFFF) {
            ++g;
        } else if (c == 0xFFFE) {
            while (pos + 1 < d.size() && (d[pos] | (d[pos + 1] << 8)) != 0xFFFF) pos += 2;
        } else {
            font.glyph_of.emplace(c, g);
        }
    }
    return true;
}

// PSF version 2: 32-byte header, UTF-8 table with FF terminators.
bool ParsePsf2(const std::vector<uint8_t>& d, PsfFont& font) {
    if (d.size() < 32 || d[0] != 0x72 || d[1] != 0xB5 || d[2] != 0x4A || d[3] != 0x86) return false;
    auto word = [&](size_t at) {
        return uint32_t(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | d[at + 3] << 24);
    };
    uint32_t header = word(8), flags = word(12), count = word(16), size = word(20),
             height = word(24);
    font.height = int(height);
    size_t pos = header;
    if (pos + size_t(count) * size > d.size()) return false;
    for (uint32_t g = 0; g < count; ++g, pos += size)
        font.glyphs.emplace_back(d.begin() + pos, d.begin() + pos + height);
    if (!(flags & 1)) return true;
    std::string_view rest(reinterpret_cast<const char*>(d.data()) + pos, d.size() - pos);
    size_t at = 0;
    for (uint32_t g = 0; g < count && at < rest.size();) {
        uint8_t b = uint8_t(rest[at]);
        if (b == 0xFF) {
            ++g;
            ++at;
            continue;
        }
        if (b == 0xFE) {
            while (at < rest.size() && uint8_t(rest[at]) != 0xFF) ++at;
            continue;
        }
        font.glyph_of.emplace(cp850::DecodeUtf8(rest, at), g);
    }
    return true;
}

// Shapes that are plain block patterns, drawn here when no font has them.
std::vector<uint8_t> BlockGlyph(char32_t c, int height) {
    std::vector<uint8_t> rows(height, 0);
    for (int row = 0; row < height; ++row) {
        switch (c) {
            case U'▀':
                rows[row] = row < height / 2 ? 0xFF : 0;
                break;
            case U'▄':
                rows[row] = row >= height / 2 ? 0xFF : 0;
                break;
            case U'█':
                rows[row] = 0xFF;
                break;
            case U'░':
                rows[row] = row % 2 ? 0x22 : 0x88;
                break;
            case U'▒':
                rows[row] = row % 2 ? 0x55 : 0xAA;
                break;
            case U'▓':
                rows[row] = row % 2 ? 0xDD : 0x77;
                break;
            default:
                return {};
        }
    }
    return rows;
}

bool IsLineCharacter(char32_t c) { return c >= 0x2500 && c <= 0x257F; }

// The first font in which no two of CP850's line characters share a glyph.
const PsfFont* LineFamilyFont(const std::vector<PsfFont>& fonts) {
    for (const PsfFont& font : fonts) {
        std::set<size_t> seen;
        bool distinct = true;
        for (int code = 128; code < 256 && distinct; ++code) {
            char32_t c = cp850::ToUnicode(uint8_t(code));
            if (!IsLineCharacter(c)) continue;
            auto it = font.glyph_of.find(c);
            distinct = it != font.glyph_of.end() && seen.insert(it->second).second;
        }
        if (distinct) return &font;
    }
    return nullptr;
}

std::vector<uint8_t> GlyphFor(const std::vector<PsfFont>& fonts, int code, int height) {
    char32_t c = cp850::GlyphToUnicode(uint8_t(code));
    if (IsLineCharacter(c)) {
        const PsfFont* family = LineFamilyFont(fonts);
        if (family) return family->glyphs[family->glyph_of.at(c)];
    }
    if (code == 0 || code == 0xFF) c = U' ';
    if (code == 0xF0) c = U'-';  // the soft hyphen shows as a hyphen
    const std::map<char32_t, char32_t> alternates = {{U'►', U'▶'}, {U'◄', U'◀'}, {U'‗', U'_'}};
    for (char32_t candidate : {c, alternates.count(c) ? alternates.at(c) : c}) {
        for (const PsfFont& font : fonts) {
            if (!font.fills_gaps) continue;
            auto it = font.glyph_of.find(candidate);
            if (it != font.glyph_of.end()) return font.glyphs[it->second];
        }
    }
    if (auto block = BlockGlyph(c, height); !block.empty()) return block;
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <consolefonts folder> <output .cpp>\n", argv[0]);
        return 2;
    }
    std::ofstream out(argv[2]);
    out << "// Generated by tools/glyphs/make_glyph_tables from the Uni2-VGA and FullGreek-VGA\n"
           "// console fonts of Debian's console-setup-linux (licence in NOTICE). Do not edit.\n\n"
           "#include \"console/glyphs.h\"\n\nnamespace console {\n";
    std::map<int, std::vector<uint8_t>> glyphs_8x14;  // for the 16-row gaps
    for (int height : {8, 14, 16}) {
        // Uni2 first; the other VGA fonts of the same height fill the few gaps it has. The
        // Full fonts draw some block shapes off the VGA's, so they give the line family only.
        std::vector<PsfFont> fonts;
        for (const char* name : {"Uni2-VGA", "Uni1-VGA", "Lat15-VGA", "Lat2-VGA", "FullGreek-VGA",
                                 "FullCyrSlav-VGA"}) {
            std::string path =
                std::string(argv[1]) + "/" + name + std::to_string(height) + ".psf.gz";
            PsfFont font;
            font.fills_gaps = std::string_view(name).substr(0, 4) != "Full";
            auto data = ReadGzip(path);
            if (ParsePsf1(data, font) || ParsePsf2(data, font)) fonts.push_back(std::move(font));
        }
        if (fonts.empty()) {
            std::fprintf(stderr, "no Uni2-VGA%d font in %s\n", height, argv[1]);
            return 1;
        }
        if (!LineFamilyFont(fonts)) {
            std::fprintf(stderr, "VGA%d: no font draws every line character apart\n", height);
            return 1;
        }
        out << "\nconst uint8_t kGlyphs8x" << height << "[256][" << height << "] = {\n";
        for (int code = 0; code < 256; ++code) {
            std::vector<uint8_t> rows = GlyphFor(fonts, code, height);
            if (rows.empty() && height == 16 && glyphs_8x14.count(code)) {
                rows = glyphs_8x14[code];  // the 14-row shape, centred in the taller cell
                rows.insert(rows.begin(), 0);
                rows.push_back(0);
            }
            if (rows.empty()) {
                std::fprintf(stderr, "VGA%d: no glyph for code %d; using '?'\n", height, code);
                rows = fonts.front().glyphs[fonts.front().glyph_of.at(U'?')];
            }
            if (height == 14) glyphs_8x14[code] = rows;
            out << "    {";
            for (int row = 0; row < height; ++row)
                out << (row ? "," : "") << "0x" << std::hex << int(rows[row]) << std::dec;
            out << "},\n";
        }
        out << "};\n";
    }
    out << "\n}  // namespace console\n";
    return 0;
}
