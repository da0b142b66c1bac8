#include "console/backends/window/window_geometry.h"

#include <algorithm>

namespace console::window {

Rect PictureRect(int window_width, int window_height) {
    if (window_width <= 0 || window_height <= 0) return {};
    int scale = std::min(window_width / kBaseWidth, window_height / kBaseHeight);
    int width = 0, height = 0;
    if (scale >= 1) {
        width = kBaseWidth * scale;
        height = kBaseHeight * scale;
    } else if (window_width * 3 <= window_height * 4) {
        width = window_width;
        height = window_width * 3 / 4;
    } else {
        height = window_height;
        width = window_height * 4 / 3;
    }
    return {(window_width - width) / 2, (window_height - height) / 2, width, height};
}

int InitialScale(int usable_width, int usable_height) {
    constexpr int kTitleBarAllowance = 64;
    int scale =
        std::min(usable_width / kBaseWidth, (usable_height - kTitleBarAllowance) / kBaseHeight);
    return std::max(scale, 1);
}

namespace {

// The first window pixel along one axis whose nearest frame-buffer pixel is at least `source`.
// Window pixel p samples the frame buffer at its centre, (p + ½) × source_size / window_size,
// as SDL's renderers do when stretching without filtering.
int FirstWindowPixel(int source, int source_size, int window_size) {
    // Smallest p with 2p × source_size >= 2 × source × window_size - source_size.
    long long numerator = 2LL * source * window_size - source_size;
    if (numerator <= 0) return 0;
    long long denominator = 2LL * source_size;
    return int((numerator + denominator - 1) / denominator);
}

}  // namespace

Rect MapToWindow(const Rect& picture, const ModeInfo& mode, int x0, int y0, int x1, int y1) {
    int left = FirstWindowPixel(x0, mode.width, picture.width);
    int right = FirstWindowPixel(x1, mode.width, picture.width);
    int top = FirstWindowPixel(y0, mode.height, picture.height);
    int bottom = FirstWindowPixel(y1, mode.height, picture.height);
    return {picture.x + left, picture.y + top, right - left, bottom - top};
}

Rect PrescaleSize(const ModeInfo& mode, const Rect& picture) {
    // Below twice the mode's size the smoothing would soften every line; plain stretching,
    // with a line doubled here and there, reads better there.
    if (picture.width < 2 * mode.width || picture.height < 2 * mode.height)
        return {0, 0, picture.width, picture.height};
    auto multiple = [](int picture_size, int mode_size) {
        return (picture_size + mode_size - 1) / mode_size * mode_size;
    };
    return {0, 0, multiple(picture.width, mode.width), multiple(picture.height, mode.height)};
}

Rect CursorPixels(const ModeInfo& mode, int row, int column) {
    row = std::clamp(row, 1, mode.rows);
    column = std::clamp(column, 1, mode.columns);
    constexpr int kCursorLines = 2;
    return {(column - 1) * mode.cell_width, row * mode.cell_height - kCursorLines, mode.cell_width,
            kCursorLines};
}

}  // namespace console::window
