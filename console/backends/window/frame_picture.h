#pragma once
// The frame buffer as the window shows it: every pixel's colour number looked up through the
// palette registers and the colour table, as a VGA's DAC turns it into a voltage, into 32-bit
// 0xAARRGGBB words ready for an SDL texture. Only the cell rows that changed are looked up
// again, unless the mode or the colour table changed.

#include <cstdint>
#include <vector>

#include "console/backend.h"

namespace console::window {

// A 6-bit DAC component widened to 8 bits so that 63 gives 255.
constexpr uint8_t WidenComponent(uint8_t six_bits) { return uint8_t(six_bits * 4 + six_bits / 16); }
uint32_t ArgbOf(Rgb6 colour);

class FramePicture {
public:
    // Brings the picture up to date with the view; true when any pixel may have changed.
    bool Update(const ScreenView& view);

    const ModeInfo& mode() const { return mode_; }
    const std::vector<uint32_t>& pixels() const { return pixels_; }
    // The colour a colour number shows in the view last handed over.
    uint32_t ColourOf(uint8_t colour_number) const { return lookup_[colour_number]; }

private:
    void LookUpRows(const ScreenView& view, int first_row, int row_count);

    ModeInfo mode_;
    bool empty_ = true;
    std::vector<uint32_t> pixels_;
    uint32_t lookup_[256] = {};
};

}  // namespace console::window
