// A cell that holds no text is shown by the lines that cross it. An arm of a line reaches an
// edge of the cell: a lit run along a row from the left edge is a left arm, along a column from
// the top edge an up arm, and so on. The arms pick the box-drawing character; lit pixels that
// no arm explains, or a cell mostly lit, make it a picture, shown as a shade.

#include "console/cell_classifier.h"

#include <vector>

namespace console {

namespace {

enum Arm { kLeft = 1, kRight = 2, kUp = 4, kDown = 8 };

char32_t BoxCharacter(int arms) {
    switch (arms) {
        case kLeft:
        case kRight:
        case kLeft | kRight:
            return U'─';
        case kUp:
        case kDown:
        case kUp | kDown:
            return U'│';
        case kRight | kDown:
            return U'┌';
        case kLeft | kDown:
            return U'┐';
        case kRight | kUp:
            return U'└';
        case kLeft | kUp:
            return U'┘';
        case kUp | kDown | kRight:
            return U'├';
        case kUp | kDown | kLeft:
            return U'┤';
        case kLeft | kRight | kDown:
            return U'┬';
        case kLeft | kRight | kUp:
            return U'┴';
        default:
            return U'┼';
    }
}

}  // namespace

char32_t ClassifyCell(const ScreenView& view, int row, int column) {
    const ModeInfo& mode = *view.mode;
    const int w = mode.cell_width, h = mode.cell_height;
    const int x0 = (column - 1) * w, y0 = (row - 1) * h;
    auto lit = [&](int x, int y) { return view.PixelAt(x0 + x, y0 + y) != 0; };
    std::vector<uint8_t> explained(size_t(w * h), 0);
    int lit_count = 0, arms = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) lit_count += lit(x, y);
    if (lit_count == 0) return U' ';

    // An arm is a lit run of at least two pixels from an edge, along a row or a column.
    constexpr int kMinArm = 2;
    for (int y = 0; y < h; ++y) {
        int run = 0, back = 0;
        while (run < w && lit(run, y)) ++run;
        while (back < w && lit(w - 1 - back, y)) ++back;
        if (run >= kMinArm) arms |= kLeft;
        if (back >= kMinArm) arms |= kRight;
        for (int x = 0; x < w; ++x)
            if ((run >= kMinArm && x < run) || (back >= kMinArm && x >= w - back))
                explained[size_t(y * w + x)] = 1;
    }
    for (int x = 0; x < w; ++x) {
        int run = 0, back = 0;
        while (run < h && lit(x, run)) ++run;
        while (back < h && lit(x, h - 1 - back)) ++back;
        if (run >= kMinArm) arms |= kUp;
        if (back >= kMinArm) arms |= kDown;
        for (int y = 0; y < h; ++y)
            if ((run >= kMinArm && y < run) || (back >= kMinArm && y >= h - back))
                explained[size_t(y * w + x)] = 1;
    }
    if (arms == 0 || lit_count > w * h / 2) return U'░';
    int unexplained = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) unexplained += lit(x, y) && !explained[size_t(y * w + x)];
    if (unexplained > 2) return U'░';
    return BoxCharacter(arms);
}

}  // namespace console
