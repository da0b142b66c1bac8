// Snapshots as 8-bit indexed PNG files, written without a compression library: the image data
// is a zlib stream of stored (uncompressed) deflate blocks, which every PNG reader accepts. The
// palette is the colour table as shown, each 6-bit component v as v×4 + v÷16.

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "console/capture.h"

namespace console {

namespace {

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
    PutBigEndian(out, uint32_t(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// A zlib stream holding `raw` in stored blocks of at most 65535 bytes.
std::vector<uint8_t> StoredZlib(const std::vector<uint8_t>& raw) {
    std::vector<uint8_t> out = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t length = std::min<size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(uint8_t(length));
        out.push_back(uint8_t(length >> 8));
        out.push_back(uint8_t(~length));
        out.push_back(uint8_t(~length >> 8));
        out.insert(out.end(), raw.begin() + long(at), raw.begin() + long(at + length));
        at += length;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, (b << 16) | a);
    return out;
}

}  // namespace

bool WriteIndexedPng(const std::filesystem::path& file, const ScreenView& view) {
    const ModeInfo& mode = *view.mode;
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(mode.width));
    PutBigEndian(header, uint32_t(mode.height));
    header.insert(header.end(),
                  {8, 3, 0, 0, 0});  // 8 bits, palette, deflate, no filter, no interlace
    PutChunk(png, "IHDR", header);
    std::vector<uint8_t> palette;
    for (int i = 0; i < mode.colours; ++i) {
        Rgb6 c = view.ColourOf(uint8_t(i));
        for (uint8_t v : {c.red, c.green, c.blue}) palette.push_back(uint8_t(v * 4 + v / 16));
    }
    PutChunk(png, "PLTE", palette);
    std::vector<uint8_t> raw;
    raw.reserve(size_t(mode.height) * (size_t(mode.width) + 1));
    for (int y = 0; y < mode.height; ++y) {
        raw.push_back(0);  // filter type None
        const uint8_t* row = view.pixels.data() + size_t(y) * mode.width;
        raw.insert(raw.end(), row, row + mode.width);
    }
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size();
    return std::fclose(out) == 0 && written;
}

}  // namespace console
