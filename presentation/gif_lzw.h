#pragma once
// The LZW stage of the picture decoder: codes read from the image's data sub-blocks become
// pixels stored at their screen positions, rows in the file's order (interlaced or not).

#include <cstdint>
#include <span>

#include "presentation/gif_decoder.h"
#include "presentation/gif_reader.h"
#include "presentation/gif_rows.h"

// The largest minimum code size a 12-bit code can serve.
inline constexpr int kLargestMinimumCodeSize = 11;

// Decodes from the first data sub-block on; `frame` is the 320×200 frame buffer.
[[nodiscard]] GifOutcome DecodeGifImageData(GifReader& file, int minimum_code_size,
                                            const GifImagePlacement& image,
                                            std::span<uint8_t> frame);
