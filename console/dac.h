#pragma once
// The VGA colour table (DAC): 256 entries of three 6-bit components, reached through its I/O
// ports as on the real card. Writing an index to 3C8h and then three values to 3C9h sets an
// entry and moves the write index on; writing an index to 3C7h and reading three values from
// 3C9h reads one back. In the 16-colour modes the palette registers map colours 0–15 to DAC
// entries, as the BIOS leaves them.

#include <array>
#include <cstdint>

#include "console/backend.h"

namespace console {

class Dac {
public:
    void SetDefaults(int mode);
    uint8_t ReadData();
    void WriteData(uint8_t value);
    void SetReadIndex(uint8_t index);
    void SetWriteIndex(uint8_t index);

    std::array<Rgb6, 256> entries{};
    std::array<uint8_t, 16> palette_registers{};
    uint8_t mask = 0xFF;
    uint8_t read_index = 0, write_index = 0;
    int read_component = 0, write_component = 0;
    bool reading = false;  // the last index written was the read index (3C7h reads 3)
    bool changed = true;   // since the last present
    uint64_t generation = 1;
    bool IsDefault() const { return entries == defaults_; }

private:
    std::array<Rgb6, 256> defaults_{};
};

std::array<Rgb6, 256> DefaultPalette256();
std::array<Rgb6, 256> DefaultPalette16();

}  // namespace console
