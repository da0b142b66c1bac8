#pragma once
// Hand-made GIF files for the decoder's tests, byte by byte: a header with a global colour
// table, optional extensions, one image descriptor and codes of given widths packed into
// sub-blocks from the least significant bit up.

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

class GifBuilder {
public:
    // "GIF89a", a 320×200 logical screen, a global table of `entries` colours (0 for none).
    explicit GifBuilder(int entries, uint8_t background = 0, uint8_t aspect = 0) {
        Append({'G', 'I', 'F', '8', '9', 'a'});
        Word(320);
        Word(200);
        int bits = 0;
        while (entries > 0 && (2 << bits) < entries) ++bits;
        bytes_.push_back(uint8_t(entries > 0 ? 0x80 | bits : 0));
        bytes_.push_back(background);
        bytes_.push_back(aspect);
        for (int i = 0; entries > 0 && i < (2 << bits); ++i)
            Append({uint8_t(i * 4 + 3), uint8_t(255 - i), uint8_t(i * 2)});
    }

    GifBuilder& Byte(uint8_t value) {
        bytes_.push_back(value);
        return *this;
    }
    GifBuilder& Extension(uint8_t label, std::initializer_list<uint8_t> data) {
        Append({0x21, label});
        if (data.size() > 0) {
            Byte(uint8_t(data.size()));
            Append(data);
        }
        return Byte(0);
    }
    GifBuilder& Image(int left, int top, int width, int height, uint8_t packed,
                      uint8_t minimum_code_size) {
        bytes_.push_back(0x2C);
        Word(left);
        Word(top);
        Word(width);
        Word(height);
        bytes_.push_back(packed);
        return Byte(minimum_code_size);
    }
    // (code, width) pairs, packed and cut into sub-blocks of at most `block` bytes; then the
    // terminating sub-block unless told otherwise.
    GifBuilder& Codes(std::initializer_list<std::pair<int, int>> codes, bool terminate = true,
                      size_t block = 255) {
        std::vector<uint8_t> data;
        uint32_t accumulator = 0;
        int bits = 0;
        for (auto [code, width] : codes) {
            accumulator |= uint32_t(code) << bits;
            bits += width;
            while (bits >= 8) {
                data.push_back(uint8_t(accumulator));
                accumulator >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0) data.push_back(uint8_t(accumulator));
        for (size_t at = 0; at < data.size(); at += block) {
            size_t n = std::min(block, data.size() - at);
            bytes_.push_back(uint8_t(n));
            bytes_.insert(bytes_.end(), data.begin() + long(at), data.begin() + long(at + n));
        }
        if (terminate) bytes_.push_back(0);
        return *this;
    }
    GifBuilder& Trailer() { return Byte(0x3B); }

    std::vector<uint8_t> bytes() const { return bytes_; }

private:
    void Append(std::initializer_list<uint8_t> values) { bytes_.insert(bytes_.end(), values); }
    void Word(int value) {
        bytes_.push_back(uint8_t(value & 0xFF));
        bytes_.push_back(uint8_t((value >> 8) & 0xFF));
    }
    std::vector<uint8_t> bytes_;
};
