// A small program for the window tests, to show what the main menu doesn't: mode 13 with a
// colour table of its own stretched to 4:3, a typed line echoed back, the bell, a fade through
// the colour table on "f", and a key wait that ends it on Escape.

#include "common/program_main.h"
#include "console/console.h"

namespace {

void WriteColourRamp() {
    PortOut(0x3C8, 16);
    for (int entry = 16; entry < 256; ++entry) {
        PortOut(0x3C9, uint8_t(entry % 64));
        PortOut(0x3C9, uint8_t((entry * 7) % 64));
        PortOut(0x3C9, uint8_t(63 - entry % 64));
    }
}

// Colour 15 (the bar) from white to black in 64 steps, one a display frame, as the
// presentation's fades step: the status port waits for the refresh after each change.
void FadeBarOut() {
    for (int level = 62; level >= 0; --level) {
        PortOut(0x3C8, 15);
        for (int component = 0; component < 3; ++component) PortOut(0x3C9, uint8_t(level));
        (void)PortIn(0x3DA);
    }
}

void ProbeEntry() {
    SetScreenMode(13);
    WriteColourRamp();
    std::span<uint8_t> memory = VideoMemory();
    for (int y = 80; y < 96; ++y)
        for (int x = 0; x < 320; ++x) memory[size_t(y) * 320 + x] = 15;
    for (int y = 100; y < 200; ++y)
        for (int x = 0; x < 320; ++x) memory[size_t(y) * 320 + x] = uint8_t(16 + (x + 3 * y) % 240);
    VideoMemoryWritten();
    SetColor(15);
    Locate(2, 2);
    PrintText("Nombre: ");
    std::string name = ReadLine();
    Locate(4, 2);
    PrintText("Hola " + name);
    Beep();
    for (std::string key; (key = WaitKey()) != "\x1b";)
        if (key == "f") FadeBarOut();
    EndProgram();
}

}  // namespace

int main() { return RunProgram("window-probe", ProbeEntry); }
