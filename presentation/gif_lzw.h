#pragma once
// The LZW stage of the picture decoder: codes read from the image's data sub-blocks become
// pixels stored at their screen positions, rows in the file's order (interlaced or not).

#include <cstdint>
#include <span>

#include "presentation/gif_decoder.h"
#include "presentation/gif_reader.h"

struct GifImagePlacement {
    int16_t left = 0, top = 0;
    int16_t right = 0, bottom = 0;  // left + width, top + height
    bool interlaced = false;
};

// The largest minimum code size the power tables can serve (a code grows to at most 12 bits).
inline constexpr int kLargestMinimumCodeSize = 11;

// Decodes from the first data sub-block on; `frame` is the 320×200 frame buffer.
[[nodiscard]] GifOutcome DecodeGifImageData(GifReader& file, int minimum_code_size,
                                            const GifImagePlacement& image,
                                            std::span<uint8_t> frame);
