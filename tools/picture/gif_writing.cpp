#include "gif_writing.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    std::fprintf(stderr, "%s: giflib: %s\n", path.c_str(), GifErrorString(error));
    std::exit(1);
}

}  // namespace

void WriteGifWithGiflib(const std::string& path, const GifImageToWrite& image) {
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (!gif) Fail(path, error);
    std::vector<GifColorType> entries;
    for (const Rgb8& c : image.colours) entries.push_back({c.red, c.green, c.blue});
    ColorMapObject* map = GifMakeMapObject(int(entries.size()), entries.data());
    if (!map) Fail(path, E_GIF_ERR_NOT_ENOUGH_MEM);

    if (EGifPutScreenDesc(gif, image.screen_width, image.screen_height, map->BitsPerPixel,
                          image.background, map) == GIF_ERROR ||
        EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlaced,
                         nullptr) == GIF_ERROR)
        Fail(path, gif->Error);

    // With the interlace flag, giflib expects the rows in the order of the four passes.
    std::vector<int> rows;
    if (image.interlaced) {
        const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int r = starts[pass]; r < image.height; r += steps[pass]) rows.push_back(r);
    } else {
        for (int r = 0; r < image.height; ++r) rows.push_back(r);
    }
    for (int r : rows) {
        auto* line =
            const_cast<GifPixelType*>(image.pixels.data() + size_t(r) * size_t(image.width));
        if (EGifPutLine(gif, line, image.width) == GIF_ERROR) Fail(path, gif->Error);
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) == GIF_ERROR) Fail(path, error);
    // giflib creates its files readable by their owner only; installed data is for everyone.
    namespace fs = std::filesystem;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
}
