#pragma once
// What a terminal with graphics would make of the bytes the backend sends, worked out by the
// tests themselves: a small canvas of cells and pixels that follows cursor moves, draws sixel
// images where the cursor is and decodes kitty graphics transmissions into pictures.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace terminal_test {

struct Rgb24 {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
    uint32_t At(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

// Any PNG, from memory or a file, as RGB; an empty picture when it can't be read.
Rgb24 DecodePng(std::string_view bytes);
Rgb24 ReadPngFile(const std::string& path);

// One kitty graphics command: its keys and the base64-decoded payload of all its chunks.
struct KittyCommand {
    std::map<std::string, std::string> keys;
    std::string payload;
    int cursor_row = 0, cursor_column = 0;  // where the cursor was, from 0
};

class PixelTerminal {
public:
    PixelTerminal(int rows, int columns, int cell_width, int cell_height);
    // Takes the bytes as a terminal would; sixel images land on the canvas.
    void Feed(std::string_view bytes);
    const Rgb24& canvas() const { return canvas_; }
    const std::vector<KittyCommand>& kitty() const { return kitty_; }
    int sixel_images() const { return sixel_images_; }

private:
    void Csi(std::string_view params, char final_byte);
    void Sixel(std::string_view body);
    void Kitty(std::string_view body);
    int rows_, columns_, cell_width_, cell_height_;
    int row_ = 0, column_ = 0;
    Rgb24 canvas_;
    std::vector<KittyCommand> kitty_;
    bool kitty_open_ = false;  // chunks with m=1 still to come
    int sixel_images_ = 0;
};

// Colour components apart by at most `tolerance`.
bool Near(uint32_t a, uint32_t b, int tolerance);

}  // namespace terminal_test
