#pragma once
// Fades of the whole screen through the VGA colour table (DAC): FadeOut saves the 256 entries
// and steps them down to black, FadeIn steps them back up to what was saved. Every pixel's
// colour goes through the DAC, so a fade works in any mode and on any picture.

#include <array>
#include <cstdint>

#include "presentation/vga_target.h"

struct DacColor {
    int16_t red = 0, green = 0, blue = 0;  // 0 to 63
    bool operator==(const DacColor&) const = default;
};

inline constexpr int kDacEntries = 256;
inline constexpr int kFadeSteps = 64;

// The colour table as it was when the last FadeOut began; all black before the first.
extern std::array<DacColor, kDacEntries> SavedPalette;

[[nodiscard]] DacColor ReadDacEntry(VgaPorts& ports, int entry);
void WriteDacEntry(VgaPorts& ports, int entry, DacColor colour);
void FadeOut(VgaPorts& ports);
void FadeIn(VgaPorts& ports);

// The same on the console's own ports.
[[nodiscard]] DacColor ReadDacEntry(int entry);
void WriteDacEntry(int entry, DacColor colour);
void FadeOut();
void FadeIn();
