#pragma once
// Where a GIF image's pixels go: they come in the file's row order (interlaced or not) and are
// stored into the 320×200 frame buffer a row piece at a time, clipped to the screen.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct GifImagePlacement {
    int16_t left = 0, top = 0;  // 16-bit positions: columns and rows wrap as in a 16-bit register
    uint16_t width = 0, height = 0;
    bool interlaced = false;
};

class GifRowCursor {
public:
    GifRowCursor(const GifImagePlacement& image, std::span<uint8_t> frame);

    // Stores `count` pixels from the current position on; none once the screen or the image
    // is filled.
    void Put(const uint8_t* pixels, size_t count);

    // Pixels until the current row ends.
    [[nodiscard]] size_t LeftInRow() const { return width_ - column_; }
    // A row has started below the screen, and no later row can come back up onto it.
    [[nodiscard]] bool ScreenFilled() const { return screen_filled_; }
    // The image's last row is complete (or the image has no pixels): whatever data follows is
    // more than the image holds.
    [[nodiscard]] bool ImageFilled() const { return image_filled_; }

private:
    void StartNextRow();
    void StartRow();

    // The columns of a row that fall on the screen: at most two pieces, since a column is
    // left + column index taken as a 16-bit value.
    struct VisiblePiece {
        size_t begin = 0, end = 0;  // column indices within the image row
        int screen_x = 0;           // the screen column of `begin`
    };

    GifImagePlacement image_;
    uint8_t* frame_;
    size_t width_;  // pixels a row takes
    std::array<VisiblePiece, 2> pieces_{};
    int piece_count_ = 0;

    uint32_t row_ = 0;              // row within the image
    int pass_ = 0;                  // interlace pass, 0 to 3
    uint32_t step_ = 8;             // rows between two rows of the pass
    size_t column_ = 0;             // column index within the row
    uint8_t* row_start_ = nullptr;  // the screen row, or null when the row is off the screen
    bool screen_filled_ = false;
    bool image_filled_ = false;
};
