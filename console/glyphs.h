#pragma once
// Glyph bitmaps of the 256 CP850 codes, a byte a row, bit 7 the leftmost pixel.

#include <cstdint>

namespace console {

extern const uint8_t kGlyphs8x8[256][8];
extern const uint8_t kGlyphs8x14[256][14];
extern const uint8_t kGlyphs8x16[256][16];

}  // namespace console
