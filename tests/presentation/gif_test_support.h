#pragma once
// What the decoder's tests share: a VGA stand-in that models the DAC ports and the frame
// buffer, and giflib's decoding of a file's first image composed the way the screen shows it.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "presentation/vga_target.h"

// A DAC with read-back and auto-advancing indices, as on the card, and a frame buffer.
class FakeVga final : public VgaTarget {
public:
    FakeVga();
    uint8_t In(uint16_t port) override;
    void Out(uint16_t port, uint8_t value) override;
    void FillScreen(uint8_t colour) override;
    std::span<uint8_t> FrameBuffer() override { return frame; }

    std::array<uint8_t, 768> dac{};  // red, green, blue of each entry, 6 bits each
    std::vector<uint8_t> frame;
    int fills = 0, dac_writes = 0;

private:
    int read_position_ = 0, write_position_ = 0;
};

// A recognisable start: the DAC entry i holds values derived from i, the frame holds 0xEE.
std::array<uint8_t, 768> StartingDac();

struct ExpectedScreen {
    std::array<uint8_t, 768> dac{};
    std::vector<uint8_t> frame;
};

// giflib's pixels of the first image, placed at the image's position over the background and
// clipped to the screen, every interlace pass included. Empty when giflib can't read the first
// image whole.
std::optional<ExpectedScreen> ExpectedFromGiflib(const std::filesystem::path& file);

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file);

// The screen rows of the image's rows in file order, as GIF's four interlace passes lay them.
std::vector<int> RowOrder(int height, bool interlaced);
