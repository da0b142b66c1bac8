// Each step of a fade first waits until no vertical retrace is in progress, then reads every
// entry back from the DAC and moves each component one unit towards its target. Reading back
// instead of counting lets the three components stop independently; 64 steps bring any 6-bit
// value to its target, the last one changing nothing.

#include "presentation/palette_fades.h"

#include "presentation/console_vga.h"

std::array<DacColor, kDacEntries> SavedPalette{};

namespace {

constexpr uint8_t kAllPlanes = 0xFF;

// Returns at once when no retrace is under way; it never waits for one to begin.
void WaitUntilNoRetrace(VgaPorts& ports) {
    while (ports.In(kInputStatusPort) & kVerticalRetraceBit) {
    }
}

int16_t StepDown(int16_t value) { return value > 0 ? int16_t(value - 1) : value; }
int16_t StepUp(int16_t value, int16_t target) {
    return value < target ? int16_t(value + 1) : value;
}

}  // namespace

DacColor ReadDacEntry(VgaPorts& ports, int entry) {
    ports.Out(kDacPixelMaskPort, kAllPlanes);
    ports.Out(kDacReadIndexPort, uint8_t(entry));
    DacColor colour;
    colour.red = ports.In(kDacDataPort);
    colour.green = ports.In(kDacDataPort);
    colour.blue = ports.In(kDacDataPort);
    return colour;
}

void WriteDacEntry(VgaPorts& ports, int entry, DacColor colour) {
    ports.Out(kDacPixelMaskPort, kAllPlanes);
    ports.Out(kDacWriteIndexPort, uint8_t(entry));
    ports.Out(kDacDataPort, uint8_t(colour.red));
    ports.Out(kDacDataPort, uint8_t(colour.green));
    ports.Out(kDacDataPort, uint8_t(colour.blue));
}

void FadeOut(VgaPorts& ports) {
    for (int entry = 0; entry < kDacEntries; ++entry)
        SavedPalette[entry] = ReadDacEntry(ports, entry);
    for (int step = 1; step <= kFadeSteps; ++step) {
        WaitUntilNoRetrace(ports);
        for (int entry = 0; entry < kDacEntries; ++entry) {
            DacColor colour = ReadDacEntry(ports, entry);
            colour = {StepDown(colour.red), StepDown(colour.green), StepDown(colour.blue)};
            WriteDacEntry(ports, entry, colour);
        }
    }
}

void FadeIn(VgaPorts& ports) {
    for (int step = 1; step <= kFadeSteps; ++step) {
        WaitUntilNoRetrace(ports);
        for (int entry = 0; entry < kDacEntries; ++entry) {
            DacColor colour = ReadDacEntry(ports, entry);
            const DacColor& saved = SavedPalette[entry];
            colour = {StepUp(colour.red, saved.red), StepUp(colour.green, saved.green),
                      StepUp(colour.blue, saved.blue)};
            WriteDacEntry(ports, entry, colour);
        }
    }
}

DacColor ReadDacEntry(int entry) { return ReadDacEntry(ConsoleVgaPorts(), entry); }
void WriteDacEntry(int entry, DacColor colour) { WriteDacEntry(ConsoleVgaPorts(), entry, colour); }
void FadeOut() { FadeOut(ConsoleVgaPorts()); }
void FadeIn() { FadeIn(ConsoleVgaPorts()); }
