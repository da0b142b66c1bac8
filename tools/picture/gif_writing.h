#pragma once
// Writing GIF files with giflib's encoder, for the picture and corpus makers.

#include <cstdint>
#include <string>
#include <vector>

struct Rgb8 {
    uint8_t red = 0, green = 0, blue = 0;
};

struct GifImageToWrite {
    int screen_width = 320, screen_height = 200;
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    int background = 0;
    std::vector<Rgb8> colours;    // a power of two from 2 to 256 entries
    std::vector<uint8_t> pixels;  // width × height, row by row
};

// Writes the file with giflib (GIF87a, one image, a global colour table); exits on failure.
void WriteGifWithGiflib(const std::string& path, const GifImageToWrite& image);
