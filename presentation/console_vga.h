#pragma once
// The console's ports, frame buffer and drawing behind the VGA interfaces of the decoder and
// the fades.

#include "presentation/vga_target.h"

class ConsoleVga final : public VgaTarget {
public:
    uint8_t In(uint16_t port) override;
    void Out(uint16_t port, uint8_t value) override;
    void FillScreen(uint8_t colour) override;
    std::span<uint8_t> FrameBuffer() override;
    void FrameBufferWritten() override;
};

// One program-wide instance: the console itself has no state of its own here.
ConsoleVga& ConsoleVgaPorts();
