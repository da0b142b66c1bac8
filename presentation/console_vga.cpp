#include "presentation/console_vga.h"

#include "console/console.h"

uint8_t ConsoleVga::In(uint16_t port) { return PortIn(port); }
void ConsoleVga::Out(uint16_t port, uint8_t value) { PortOut(port, value); }

void ConsoleVga::FillScreen(uint8_t colour) {
    DrawLine(0, 0, kScreenWidth - 1, kScreenHeight - 1, colour, LineShape::FilledBox);
}

std::span<uint8_t> ConsoleVga::FrameBuffer() { return VideoMemory(); }
void ConsoleVga::FrameBufferWritten() { VideoMemoryWritten(); }

ConsoleVga& ConsoleVgaPorts() {
    static ConsoleVga vga;
    return vga;
}
