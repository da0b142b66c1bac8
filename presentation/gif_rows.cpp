#include "presentation/gif_rows.h"

#include <algorithm>
#include <cstring>

#include "presentation/vga_target.h"

namespace {

// GIF's four interlace passes: first row and row step of each.
constexpr uint32_t kPassStart[4] = {0, 4, 2, 1};
constexpr uint32_t kPassStep[4] = {8, 8, 4, 2};

constexpr int kColumnsWrap = 1 << 16;

}  // namespace

GifRowCursor::GifRowCursor(const GifImagePlacement& image, std::span<uint8_t> frame)
    : image_(image), frame_(frame.data()), width_(image.width) {
    // Column index c lands on screen column (left + c) as a 16-bit value: the unwrapped sums
    // from 0 to 319, and those from 65 536 on, which wrap back onto the screen.
    for (int wrap : {0, kColumnsWrap}) {
        const long first = wrap - long(image.left);
        const long begin = std::max(0L, first);
        const long end = std::min(long(width_), first + kScreenWidth);
        if (begin < end)
            pieces_[size_t(piece_count_++)] = {size_t(begin), size_t(end), int(begin - first)};
    }
    // An image of no pixels holds none of what its data may say.
    image_filled_ = image.width == 0 || image.height == 0;
    StartRow();
}

void GifRowCursor::Put(const uint8_t* pixels, size_t count) {
    while (count > 0 && !screen_filled_ && !image_filled_) {
        const size_t taken = std::min(count, width_ - column_);
        if (row_start_) {
            const size_t end = column_ + taken;
            for (int i = 0; i < piece_count_; ++i) {
                const VisiblePiece& piece = pieces_[size_t(i)];
                const size_t from = std::max(column_, piece.begin);
                const size_t to = std::min(end, piece.end);
                if (from < to)
                    std::memcpy(row_start_ + piece.screen_x + (from - piece.begin),
                                pixels + (from - column_), to - from);
            }
        }
        column_ += taken;
        pixels += taken;
        count -= taken;
        if (column_ == width_) StartNextRow();
    }
}

void GifRowCursor::StartNextRow() {
    if (!image_.interlaced) {
        ++row_;
        if (row_ >= image_.height) image_filled_ = true;
    } else {
        row_ += step_;
        // A pass whose first row is at or below the image's bottom has no rows.
        while (row_ >= image_.height) {
            if (pass_ == 3) {
                image_filled_ = true;
                break;
            }
            ++pass_;
            row_ = kPassStart[pass_];
            step_ = kPassStep[pass_];
        }
    }
    StartRow();
    const int16_t y = int16_t(image_.top + int(row_));
    // Interlaced rows come back up with each pass, unless even the last pass starts below.
    const bool no_later_pass_above =
        !image_.interlaced || pass_ == 3 || image_.top > kScreenHeight - 2;
    screen_filled_ = y > kScreenHeight - 1 && no_later_pass_above;
}

void GifRowCursor::StartRow() {
    column_ = 0;
    const int16_t y = int16_t(image_.top + int(row_));
    row_start_ = uint16_t(y) < kScreenHeight ? frame_ + kScreenWidth * y : nullptr;
}
