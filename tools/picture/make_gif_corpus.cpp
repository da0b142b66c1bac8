// make-gif-corpus: GIF files for the decoder's comparison with giflib, each made for one thing
// the decoder has to get right: every minimum code size from 2 to 8, interlaced and not, images
// placed off the origin, wider and taller than the screen, and a string table that fills to
// 4096 entries and stays full without a clear code.
//
// make-gif-corpus OUTPUT_DIRECTORY

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "deferred_clear_writer.h"
#include "gif_writing.h"

namespace {

std::vector<Rgb8> Ramp(int entries) {
    std::vector<Rgb8> colours;
    for (int i = 0; i < entries; ++i)
        colours.push_back(
            {uint8_t(i * 255 / (entries - 1)), uint8_t((i * 97) & 0xFF), uint8_t(255 - i * 3)});
    return colours;
}

// Smooth areas, stripes and noise, so that strings of every length turn up.
std::vector<uint8_t> Pattern(int width, int height, int colours, unsigned seed) {
    std::vector<uint8_t> pixels(size_t(width) * size_t(height));
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            int value;
            if (x < width / 3)
                value = (x / 7 + y / 5) % colours;
            else if (x < 2 * width / 3)
                value = ((x * x + y * 3) / 11) % colours;
            else
                value = int((state >> 16) % unsigned(colours));
            pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t(value);
        }
    return pixels;
}

GifImageToWrite Image(int left, int top, int width, int height, int bits, bool interlaced,
                      unsigned seed) {
    GifImageToWrite image;
    image.left = left, image.top = top, image.width = width, image.height = height;
    image.screen_width = std::max(320, left + width);
    image.screen_height = std::max(200, top + height);
    image.interlaced = interlaced;
    image.background = (1 << bits) - 1;
    image.colours = Ramp(1 << bits);
    image.pixels = Pattern(width, height, 1 << bits, seed);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-gif-corpus OUTPUT_DIRECTORY\n");
        return 1;
    }
    std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    auto write = [&](const std::string& name, const GifImageToWrite& image) {
        WriteGifWithGiflib((dir / name).string(), image);
    };

    for (int bits = 2; bits <= 8; ++bits) {
        std::string size = std::to_string(bits);
        write("code_size_" + size + ".gif", Image(0, 0, 120, 90, bits, false, unsigned(bits)));
        write("code_size_" + size + "_interlaced.gif",
              Image(7, 3, 97, 61, bits, true, unsigned(bits + 10)));
    }
    write("offset_60_50.gif", Image(60, 50, 200, 100, 8, false, 21));
    write("interlaced_top_40.gif", Image(30, 40, 64, 60, 4, true, 22));
    write("wider_than_screen.gif", Image(10, 20, 400, 60, 8, false, 23));
    write("taller_than_screen.gif", Image(5, 0, 50, 260, 6, false, 24));
    write("taller_interlaced.gif", Image(100, 20, 40, 300, 5, true, 25));
    write("full_screen_noise.gif", Image(0, 0, 320, 200, 8, false, 26));

    // Noise fills the string table quickly; the writer then keeps it full instead of clearing.
    GifImageToWrite full = Image(0, 0, 320, 200, 8, false, 27);
    for (size_t i = 0; i < full.pixels.size(); ++i)
        full.pixels[i] = uint8_t((i * 2654435761u >> 13) & 0xFF);
    WriteGifKeepingFullTable((dir / "full_table_no_clear.gif").string(), full);
    return 0;
}
