// Snapshots as 8-bit indexed PNG files whose palette is the colour table as shown: each 6-bit
// DAC component v becomes v×4 + v÷16, so 63 is 255.

#include <png.h>

#include <cstdio>
#include <vector>

#include "console/capture.h"

namespace console {

bool WriteIndexedPng(const std::filesystem::path& file, const ScreenView& view) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        return false;
    }
    png_init_io(png, out);
    const ModeInfo& mode = *view.mode;
    png_set_IHDR(png, info, png_uint_32(mode.width), png_uint_32(mode.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(size_t(mode.colours));
    for (int i = 0; i < mode.colours; ++i) {
        Rgb6 c = view.ColourOf(uint8_t(i));
        auto eight = [](uint8_t v) { return png_byte(v * 4 + v / 16); };
        palette[size_t(i)] = {eight(c.red), eight(c.green), eight(c.blue)};
    }
    png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_write_info(png, info);
    for (int y = 0; y < mode.height; ++y)
        png_write_row(png, const_cast<png_bytep>(view.pixels.data() + size_t(y) * mode.width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

}  // namespace console
