// A small program for the window tests, to show what the main menu doesn't: mode 13 with a
// colour table of its own stretched to 4:3, a typed line echoed back, the bell, and a key wait
// that ends it on Escape.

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

void ProbeEntry() {
    SetScreenMode(13);
    WriteColourRamp();
    std::span<uint8_t> memory = VideoMemory();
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
    while (WaitKey() != "\x1b") {
    }
    EndProgram();
}

}  // namespace

int main() { return RunProgram("window-probe", ProbeEntry); }
