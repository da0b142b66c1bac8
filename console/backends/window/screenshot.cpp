#include "console/backends/window/screenshot.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace console::window {

std::optional<std::filesystem::path> PicturesDirIn(std::string_view user_dirs,
                                                   const std::filesystem::path& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=\"";
    std::optional<std::filesystem::path> found;
    while (!user_dirs.empty()) {
        const size_t end = std::min(user_dirs.find('\n'), user_dirs.size());
        std::string_view line = user_dirs.substr(0, end);
        user_dirs.remove_prefix(std::min(end + 1, user_dirs.size()));
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (!line.starts_with(kKey)) continue;
        line.remove_prefix(kKey.size());
        const size_t quote = line.find('"');
        if (quote == std::string_view::npos) continue;
        std::string_view value = line.substr(0, quote);
        // Like a shell assignment, the last line wins.
        // Set to the home folder itself, the folder is turned off.
        if (value == "$HOME" || value == "$HOME/")
            found.reset();
        else if (value.starts_with("$HOME/"))
            found = home / std::string(value.substr(6));
        else if (value.starts_with('/'))
            found = std::filesystem::path(std::string(value));
    }
    return found;
}

std::optional<std::filesystem::path> ScreenshotFolder(const char* home, const char* config_home) {
    if (home == nullptr || *home == '\0') return std::nullopt;
    const std::filesystem::path config = config_home && *config_home == '/'
                                             ? std::filesystem::path(config_home)
                                             : std::filesystem::path(home) / ".config";
    std::ifstream in(config / "user-dirs.dirs");
    const std::string user_dirs((std::istreambuf_iterator<char>(in)), {});
    const std::filesystem::path pictures =
        PicturesDirIn(user_dirs, home).value_or(std::filesystem::path(home) / "Pictures");
    return pictures / "CampoMAX";
}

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
