// make-icon: the desktop icon, cut from the presentation's picture and written as square PNG
// files in the sizes of the hicolor icon theme.
//
// The picture is shown in a 320×200 mode on a 4:3 screen, so its pixels are 1.2 times as tall as
// they are wide: a square on the screen is `width` columns by width / 1.2 rows of the picture.
// Each icon pixel is the average of the picture area under it, weighed by how much of each
// picture pixel it covers, which shrinks and enlarges alike.
//
// make-icon INPUT.gif OUTPUT_DIR NAME LEFT TOP WIDTH SIZE...
//   writes OUTPUT_DIR/<SIZE>x<SIZE>/apps/NAME.png for each SIZE

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kPixelAspect = 1.2;  // height over width of a picture pixel on the screen

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // width × height × 3
};

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "make-icon: %s\n", message.c_str());
    std::exit(1);
}

Picture ReadPicture(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) Fail(path + ": " + GifErrorString(error));
    if (DGifSlurp(gif) == GIF_ERROR || gif->ImageCount < 1) Fail(path + ": no image");
    const SavedImage& image = gif->SavedImages[0];
    const ColorMapObject* map =
        image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
    if (!map) Fail(path + ": no colour table");
    Picture picture;
    picture.width = image.ImageDesc.Width;
    picture.height = image.ImageDesc.Height;
    picture.rgb.resize(size_t(picture.width) * size_t(picture.height) * 3);
    for (size_t i = 0; i < size_t(picture.width) * size_t(picture.height); ++i) {
        int index = image.RasterBits[i];
        if (index >= map->ColorCount) Fail(path + ": pixel outside the colour table");
        const GifColorType& c = map->Colors[index];
        picture.rgb[i * 3] = c.Red;
        picture.rgb[i * 3 + 1] = c.Green;
        picture.rgb[i * 3 + 2] = c.Blue;
    }
    DGifCloseFile(gif, &error);
    return picture;
}

// The part of [from, to) that falls in the unit cell starting at `cell`.
double Overlap(double from, double to, int cell) {
    return std::max(0.0, std::min(to, cell + 1.0) - std::max(from, double(cell)));
}

// The square of picture columns [left, left + width) and the matching rows, at size × size.
std::vector<unsigned char> Resample(const Picture& picture, double left, double top, double width,
                                    int size) {
    const double height = width / kPixelAspect;
    const double step_x = width / size, step_y = height / size;
    std::vector<unsigned char> out(size_t(size) * size_t(size) * 3);
    for (int oy = 0; oy < size; ++oy) {
        const double y0 = top + oy * step_y, y1 = y0 + step_y;
        for (int ox = 0; ox < size; ++ox) {
            const double x0 = left + ox * step_x, x1 = x0 + step_x;
            double sum[3] = {0, 0, 0}, total = 0;
            for (int y = int(std::floor(y0)); y < int(std::ceil(y1)); ++y)
                for (int x = int(std::floor(x0)); x < int(std::ceil(x1)); ++x) {
                    const double weight = Overlap(x0, x1, x) * Overlap(y0, y1, y);
                    const int cx = std::clamp(x, 0, picture.width - 1);
                    const int cy = std::clamp(y, 0, picture.height - 1);
                    const unsigned char* p = &picture.rgb[(size_t(cy) * picture.width + cx) * 3];
                    for (int k = 0; k < 3; ++k) sum[k] += weight * p[k];
                    total += weight;
                }
            for (int k = 0; k < 3; ++k)
                out[(size_t(oy) * size + ox) * 3 + k] =
                    (unsigned char)std::lround(std::clamp(sum[k] / total, 0.0, 255.0));
        }
    }
    return out;
}

void WritePng(const fs::path& path, const std::vector<unsigned char>& rgb, int size) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) Fail("cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) Fail("libpng failed on " + path.string());
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(size), png_uint_32(size), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
        png_write_row(png, const_cast<png_bytep>(&rgb[size_t(y) * size * 3]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) Fail("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: make-icon INPUT.gif OUTPUT_DIR NAME LEFT TOP WIDTH SIZE...\n");
        return 1;
    }
    const Picture picture = ReadPicture(argv[1]);
    const fs::path out_dir = argv[2];
    const std::string name = argv[3];
    const double left = std::atof(argv[4]), top = std::atof(argv[5]), width = std::atof(argv[6]);
    if (width <= 0 || left < 0 || top < 0 || left + width > picture.width ||
        top + width / kPixelAspect > picture.height)
        Fail("the square lies outside the picture");
    for (int i = 7; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 1 || size > 1024) Fail(std::string("bad size ") + argv[i]);
        const fs::path dir = out_dir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        fs::create_directories(dir);
        WritePng(dir / (name + ".png"), Resample(picture, left, top, width, size), size);
    }
    return 0;
}
