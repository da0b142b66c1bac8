#include "tests/terminal/terminal_pixels.h"

#include <png.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace terminal_test {

namespace {

std::vector<int> Numbers(std::string_view text) {
    std::vector<int> numbers;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(';', start);
        if (end == std::string_view::npos) end = text.size();
        int value = 0;
        std::from_chars(text.data() + start, text.data() + end, value);
        numbers.push_back(value);
        start = end + 1;
    }
    return numbers;
}

std::string FromBase64(std::string_view text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        int v = c >= 'A' && c <= 'Z'   ? c - 'A'
                : c >= 'a' && c <= 'z' ? c - 'a' + 26
                : c >= '0' && c <= '9' ? c - '0' + 52
                : c == '+'             ? 62
                : c == '/'             ? 63
                                       : -1;
        if (v < 0) continue;
        bits = bits << 6 | uint32_t(v);
        if ((count += 6) >= 8) {
            count -= 8;
            out += char((bits >> count) & 0xFF);
        }
    }
    return out;
}

}  // namespace

Rgb24 DecodePng(std::string_view bytes) {
    Rgb24 picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> data(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) return picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(size_t(picture.width) * picture.height);
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] =
            uint32_t(data[3 * i]) << 16 | uint32_t(data[3 * i + 1]) << 8 | data[3 * i + 2];
    return picture;
}

Rgb24 ReadPngFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return DecodePng(text.str());
}

bool Near(uint32_t a, uint32_t b, int tolerance) {
    for (int shift : {16, 8, 0})
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

PixelTerminal::PixelTerminal(int rows, int columns, int cell_width, int cell_height)
    : rows_(rows), columns_(columns), cell_width_(cell_width), cell_height_(cell_height) {
    canvas_.width = columns * cell_width;
    canvas_.height = rows * cell_height;
    canvas_.rgb.assign(size_t(canvas_.width) * canvas_.height, 0);
}

void PixelTerminal::Feed(std::string_view bytes) {
    for (size_t pos = 0; pos < bytes.size();) {
        if (bytes[pos] != '\x1b' || pos + 1 >= bytes.size()) {
            ++pos;  // text and controls: not what these tests look at
            continue;
        }
        const char kind = bytes[pos + 1];
        if (kind == '[') {
            size_t end = pos + 2;
            while (end < bytes.size() && uint8_t(bytes[end]) >= 0x20 && uint8_t(bytes[end]) <= 0x3F)
                ++end;
            if (end >= bytes.size()) return;
            Csi(bytes.substr(pos + 2, end - pos - 2), bytes[end]);
            pos = end + 1;
        } else if (kind == 'P' || kind == '_') {
            const size_t end = bytes.find("\x1b\\", pos + 2);
            if (end == std::string_view::npos) return;
            const std::string_view body = bytes.substr(pos + 2, end - pos - 2);
            if (kind == 'P')
                Sixel(body);
            else
                Kitty(body);
            pos = end + 2;
        } else {
            pos += 2;
        }
    }
}

void PixelTerminal::Csi(std::string_view params, char final_byte) {
    if (final_byte == 'H') {
        std::vector<int> n = Numbers(params);
        row_ = std::max(1, n.size() > 0 ? n[0] : 1) - 1;
        column_ = std::max(1, n.size() > 1 ? n[1] : 1) - 1;
    } else if (final_byte == 'J' && params == "2") {
        std::fill(canvas_.rgb.begin(), canvas_.rgb.end(), 0);
    }
}

// P1;P2;P3 q, raster attributes, colour definitions in percent, sixel characters with repeats,
// $ back to the band's start, - to the next band.
void PixelTerminal::Sixel(std::string_view body) {
    const size_t q = body.find('q');
    if (q == std::string_view::npos) return;
    ++sixel_images_;
    std::array<uint32_t, 1024> registers{};
    const int x0 = column_ * cell_width_, y0 = row_ * cell_height_;
    int x = 0, band = 0, colour = 0;
    auto number_at = [&](size_t& i) {
        size_t start = i;
        while (i < body.size() && ((body[i] >= '0' && body[i] <= '9') || body[i] == ';')) ++i;
        return Numbers(body.substr(start, i - start));
    };
    for (size_t i = q + 1; i < body.size();) {
        const char c = body[i];
        if (c == '"') {
            ++i;
            number_at(i);
        } else if (c == '#') {
            ++i;
            std::vector<int> n = number_at(i);
            colour = n[0] & 1023;
            if (n.size() == 5 && n[1] == 2) {
                auto eight = [](int percent) { return uint32_t((percent * 255 + 50) / 100); };
                registers[size_t(colour)] = eight(n[2]) << 16 | eight(n[3]) << 8 | eight(n[4]);
            }
        } else if (c == '$') {
            x = 0;
            ++i;
        } else if (c == '-') {
            x = 0;
            band += 6;
            ++i;
        } else if (c == '!' || (c >= '?' && c <= '~')) {
            int repeat = 1;
            if (c == '!') {
                ++i;
                repeat = number_at(i)[0];
                if (i >= body.size()) return;
            }
            const int bits = body[i++] - '?';
            for (int r = 0; r < repeat; ++r, ++x)
                for (int k = 0; k < 6; ++k) {
                    const int px = x0 + x, py = y0 + band + k;
                    if ((bits >> k & 1) && px < canvas_.width && py < canvas_.height)
                        canvas_.rgb[size_t(py) * canvas_.width + px] = registers[size_t(colour)];
                }
        } else {
            ++i;
        }
    }
}

void PixelTerminal::Kitty(std::string_view body) {
    if (!body.starts_with('G')) return;
    const size_t semicolon = body.find(';');
    const std::string_view control = body.substr(
        1, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - 1);
    std::map<std::string, std::string> keys;
    for (size_t start = 0; start <= control.size();) {
        size_t end = control.find(',', start);
        if (end == std::string_view::npos) end = control.size();
        const std::string_view pair = control.substr(start, end - start);
        const size_t equals = pair.find('=');
        if (equals != std::string_view::npos)
            keys[std::string(pair.substr(0, equals))] = std::string(pair.substr(equals + 1));
        start = end + 1;
    }
    const std::string payload =
        semicolon == std::string_view::npos ? "" : FromBase64(body.substr(semicolon + 1));
    if (!kitty_open_) {
        kitty_.push_back({keys, payload, row_, column_});
    } else {
        kitty_.back().payload += payload;
    }
    kitty_open_ = keys.count("m") && keys["m"] == "1";
}

}  // namespace terminal_test
