#pragma once
// The frame buffer for the kitty graphics protocol: an 8-bit indexed PNG (the pixel values as
// they are, the colour table as its palette) sent in base64 chunks and placed over a block of
// cells, which the terminal scales it to. The compressed pixels are kept: while only the colour
// table changes, as in each step of a fade, a new picture costs a new palette and no
// compression.

#include <cstdint>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/backends/terminal/picture_place.h"

namespace console::terminal {

// The image and placement numbers the suite uses, so each new picture replaces the last.
inline constexpr int kKittyImageId = 1790;

class KittyPicture {
public:
    // Appends the PNG of the view. `pixels_changed` false reuses the last compressed pixels.
    void EncodePng(const ScreenView& view, bool pixels_changed, std::string& png);
    // Appends the escape sequences that show `png` at `place`, from its first cell.
    static void AppendShow(const std::string& png, const PicturePlace& place, std::string& out);
    // Appends what removes the suite's picture.
    static void AppendRemove(std::string& out);

private:
    std::vector<uint8_t> compressed_;  // the PNG's IDAT data
    int width_ = 0, height_ = 0;
};

}  // namespace console::terminal
