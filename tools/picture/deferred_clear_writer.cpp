#include "deferred_clear_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unordered_map>

namespace {

class CodePacker {
public:
    void Put(int code, int width) {
        accumulator_ |= uint32_t(code) << bits_;
        bits_ += width;
        while (bits_ >= 8) {
            bytes_.push_back(uint8_t(accumulator_ & 0xFF));
            accumulator_ >>= 8;
            bits_ -= 8;
        }
    }
    std::vector<uint8_t> Finish() {
        if (bits_ > 0) bytes_.push_back(uint8_t(accumulator_ & 0xFF));
        return bytes_;
    }

private:
    std::vector<uint8_t> bytes_;
    uint32_t accumulator_ = 0;
    int bits_ = 0;
};

void PutWord(std::vector<uint8_t>& out, int value) {
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

int BitsFor(size_t entries) {
    int bits = 1;
    while ((size_t(1) << bits) < entries) ++bits;
    return bits;
}

}  // namespace

void WriteGifKeepingFullTable(const std::string& path, const GifImageToWrite& image) {
    const int bits = BitsFor(image.colours.size());
    const int minimum_code_size = std::max(2, bits);
    const int clear_code = 1 << minimum_code_size, end_code = clear_code + 1;

    // The decoder adds each entry one code later than the encoder, so the width grows once the
    // last code sent reaches the current limit.
    CodePacker packer;
    std::unordered_map<uint32_t, int> table;  // (prefix code << 8 | pixel) → code
    int next_code = clear_code + 2, width = minimum_code_size + 1;
    packer.Put(clear_code, width);
    int current = image.pixels.empty() ? -1 : image.pixels[0];
    for (size_t i = 1; i < image.pixels.size(); ++i) {
        uint8_t pixel = image.pixels[i];
        uint32_t key = uint32_t(current) << 8 | pixel;
        if (auto found = table.find(key); found != table.end()) {
            current = found->second;
            continue;
        }
        packer.Put(current, width);
        if (next_code < 4096) {
            table.emplace(key, next_code++);
            if (next_code - 1 >= (1 << width) && width < 12) ++width;
        }
        current = pixel;
    }
    if (current >= 0) packer.Put(current, width);
    packer.Put(end_code, width);
    std::vector<uint8_t> data = packer.Finish();

    std::vector<uint8_t> out = {'G', 'I', 'F', '8', '7', 'a'};
    PutWord(out, image.screen_width);
    PutWord(out, image.screen_height);
    out.push_back(uint8_t(0x80 | 0x70 | (bits - 1)));
    out.push_back(uint8_t(image.background));
    out.push_back(0);
    for (size_t i = 0; i < (size_t(1) << bits); ++i) {
        Rgb8 c = i < image.colours.size() ? image.colours[i] : Rgb8{};
        out.insert(out.end(), {c.red, c.green, c.blue});
    }
    out.push_back(',');
    PutWord(out, image.left);
    PutWord(out, image.top);
    PutWord(out, image.width);
    PutWord(out, image.height);
    out.push_back(image.interlaced ? 0x40 : 0);
    out.push_back(uint8_t(minimum_code_size));
    for (size_t at = 0; at < data.size(); at += 255) {
        size_t length = std::min<size_t>(255, data.size() - at);
        out.push_back(uint8_t(length));
        out.insert(out.end(), data.begin() + long(at), data.begin() + long(at + length));
    }
    out.push_back(0);
    out.push_back(';');

    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
    if (!file) {
        std::fprintf(stderr, "can't write %s\n", path.c_str());
        std::exit(1);
    }
}
