#pragma once
// The backend's own copy of the screen view. The core's view lives only until the next call
// into the core, and a terminal may need the screen again later: to draw at its own rate, or
// all of it after a resize. Only what changed is copied, and the changes add up until drawn.

#include <array>
#include <vector>

#include "console/backend.h"

namespace console::terminal {

class ViewCopy {
public:
    void Absorb(const ScreenView& view);
    bool HasView() const { return mode_ != nullptr; }
    // Something changed since MarkShown.
    bool HasChanges() const { return pending_; }
    // The copy, with the changes since MarkShown.
    ScreenView View() const;
    void MarkShown();

private:
    const ModeInfo* mode_ = nullptr;
    std::vector<uint8_t> pixels_;
    std::vector<Cell> cells_;
    std::array<Rgb6, 256> dac_{};
    std::array<uint8_t, 16> palette_registers_{};
    bool default_palette_ = true;
    bool cursor_visible_ = false;
    int cursor_row_ = 1, cursor_column_ = 1;
    std::vector<uint8_t> changed_;
    bool mode_changed_ = false, dac_changed_ = false, pending_ = false;
};

}  // namespace console::terminal
