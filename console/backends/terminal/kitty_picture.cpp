#include "console/backends/terminal/kitty_picture.h"

#include <zlib.h>

#include <string_view>

namespace console::terminal {

namespace {

// Base64 text a chunk of the protocol carries at most.
constexpr size_t kChunkBytes = 4096;

void AppendBigEndian(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xFF);
}

void AppendChunk(std::string& png, std::string_view type, std::string_view data) {
    AppendBigEndian(png, uint32_t(data.size()));
    const size_t start = png.size();
    png += type;
    png += data;
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(png.data() + start), uInt(png.size() - start));
    AppendBigEndian(png, uint32_t(crc));
}

void AppendBase64(std::string& out, std::string_view bytes) {
    constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(uint8_t(bytes[i])) << 16 |
                           uint32_t(uint8_t(bytes[i + 1])) << 8 | uint8_t(bytes[i + 2]);
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += kDigits[(v >> 6) & 63];
        out += kDigits[v & 63];
    }
    if (const size_t rest = bytes.size() - i; rest > 0) {
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (rest == 2) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        out += kDigits[v >> 18];
        out += kDigits[(v >> 12) & 63];
        out += rest == 2 ? kDigits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

}  // namespace

void KittyPicture::EncodePng(const ScreenView& view, bool pixels_changed, std::string& png) {
    const ModeInfo& mode = *view.mode;
    if (pixels_changed || compressed_.empty() || width_ != mode.width || height_ != mode.height) {
        // Each row: filter type 0 (none), then its pixel values.
        std::vector<uint8_t> raw;
        raw.reserve(size_t(mode.height) * (mode.width + 1));
        for (int y = 0; y < mode.height; ++y) {
            raw.push_back(0);
            const uint8_t* row = view.pixels.data() + size_t(y) * mode.width;
            raw.insert(raw.end(), row, row + mode.width);
        }
        uLongf size = compressBound(uLong(raw.size()));
        compressed_.resize(size);
        if (compress2(compressed_.data(), &size, raw.data(), uLong(raw.size()), 6) != Z_OK)
            size = 0;
        compressed_.resize(size);
        width_ = mode.width;
        height_ = mode.height;
    }
    png += "\x89PNG\r\n\x1a\n";
    std::string header;
    AppendBigEndian(header, uint32_t(mode.width));
    AppendBigEndian(header, uint32_t(mode.height));
    header += std::string_view("\x08\x03\x00\x00\x00", 5);  // 8 bits, indexed, no interlace
    AppendChunk(png, "IHDR", header);
    std::string palette;
    for (int v = 0; v < mode.colours; ++v) {
        const Rgb6 c = view.ColourOf(uint8_t(v));
        for (uint8_t component : {c.red, c.green, c.blue})
            palette += char(component * 4 + component / 16);  // as the capture's PNG has it
    }
    AppendChunk(png, "PLTE", palette);
    AppendChunk(png, "IDAT",
                {reinterpret_cast<const char*>(compressed_.data()), compressed_.size()});
    AppendChunk(png, "IEND", {});
}

void KittyPicture::AppendShow(const std::string& png, const PicturePlace& place, std::string& out) {
    std::string encoded;
    encoded.reserve((png.size() + 2) / 3 * 4);
    AppendBase64(encoded, png);
    out += "\x1b[" + std::to_string(place.top + 1) + ';' + std::to_string(place.left + 1) + 'H';
    // a=T: transmit and show; q=2: no answers; C=1: the cursor stays; c, r: the cells covered.
    // The same image and placement numbers replace the last picture where it was.
    const std::string keys = "a=T,f=100,t=d,q=2,C=1,i=" + std::to_string(kKittyImageId) +
                             ",p=1,c=" + std::to_string(place.columns) +
                             ",r=" + std::to_string(place.rows);
    for (size_t pos = 0; pos < encoded.size() || pos == 0; pos += kChunkBytes) {
        const bool last = pos + kChunkBytes >= encoded.size();
        out += "\x1b_G";
        if (pos == 0) out += keys + ',';
        out += last ? "m=0;" : "m=1;";
        out.append(encoded, pos, kChunkBytes);
        out += "\x1b\\";
    }
}

void KittyPicture::AppendRemove(std::string& out) {
    // d=I: the image and its placements, freed in the terminal too.
    out += "\x1b_Ga=d,d=I,q=2,i=" + std::to_string(kKittyImageId) + "\x1b\\";
}

}  // namespace console::terminal
