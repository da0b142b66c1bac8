#pragma once
// The few VGA resources the presentation reaches directly: the colour-table (DAC) ports, the
// input status port and the mode-13 frame buffer. The picture decoder and the fades work
// against these interfaces, so that they can be tested and measured without a console; the
// console's own ports stand behind them in the program (console_vga.h).

#include <cstdint>
#include <span>

inline constexpr uint16_t kDacPixelMaskPort = 0x3C6;
inline constexpr uint16_t kDacReadIndexPort = 0x3C7;
inline constexpr uint16_t kDacWriteIndexPort = 0x3C8;
inline constexpr uint16_t kDacDataPort = 0x3C9;
inline constexpr uint16_t kInputStatusPort = 0x3DA;
inline constexpr uint8_t kVerticalRetraceBit = 0x08;

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kFrameBufferBytes = kScreenWidth * kScreenHeight;

class VgaPorts {
public:
    virtual ~VgaPorts() = default;
    virtual uint8_t In(uint16_t port) = 0;
    virtual void Out(uint16_t port, uint8_t value) = 0;
};

class VgaTarget : public VgaPorts {
public:
    // Paints the whole 320×200 screen in one colour index (one filled box).
    virtual void FillScreen(uint8_t colour) = 0;
    // 320 × 200 bytes, a byte a pixel, 320 a row.
    virtual std::span<uint8_t> FrameBuffer() = 0;
    // Called once the decoder has stored its pixels.
    virtual void FrameBufferWritten() {}
};
