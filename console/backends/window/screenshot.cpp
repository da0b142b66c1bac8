#include "console/backends/window/screenshot.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace console::window {

std::optional<std::filesystem::path> FreeScreenshotName(const std::filesystem::path& folder) {
    for (int n = 1; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "campomax-%03d.png", n);
        std::filesystem::path file = folder / name;
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(file, error))) return file;
    }
    return std::nullopt;
}

bool WriteRgbPng(const std::filesystem::path& file, std::span<const uint32_t> argb, int width,
                 int height) {
    if (width <= 0 || height <= 0 || argb.size() < size_t(width) * size_t(height)) return false;
    FILE* out = std::fopen(file.c_str(), "wbx");  // never overwrite a file that appeared meanwhile
    if (!out) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<png_byte> row(size_t(width) * 3);
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(out);
        std::remove(file.c_str());
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const uint32_t* line = argb.data() + size_t(y) * width;
        for (int x = 0; x < width; ++x) {
            row[size_t(x) * 3 + 0] = png_byte(line[x] >> 16);
            row[size_t(x) * 3 + 1] = png_byte(line[x] >> 8);
            row[size_t(x) * 3 + 2] = png_byte(line[x]);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(out) == 0;
}

}  // namespace console::window
