#include "console/dac.h"

namespace console {

namespace {

uint8_t& Component(Rgb6& rgb, int which) {
    return which == 0 ? rgb.red : which == 1 ? rgb.green : rgb.blue;
}

}  // namespace

// The 16-colour modes load the 64 colours of the EGA into entries 0–63: bits 2, 1, 0 give two
// thirds of red, green, blue, bits 5, 4, 3 the remaining third.
std::array<Rgb6, 256> DefaultPalette16() {
    std::array<Rgb6, 256> p{};
    for (int i = 0; i < 64; ++i) {
        auto level = [i](int high_bit, int low_bit) {
            return uint8_t(((i >> high_bit) & 1) * 42 + ((i >> low_bit) & 1) * 21);
        };
        p[i] = {level(2, 5), level(1, 4), level(0, 3)};
    }
    return p;
}

// Mode 13's default table: the 16 CGA colours, 16 greys, then nine runs of 24 hues (three
// brightnesses at three saturations each), then 8 blacks.
std::array<Rgb6, 256> DefaultPalette256() {
    std::array<Rgb6, 256> p{};
    constexpr Rgb6 kCga[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                               {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                               {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                               {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    for (int i = 0; i < 16; ++i) p[i] = kCga[i];
    constexpr uint8_t kGreys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    for (int i = 0; i < 16; ++i) p[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
    constexpr uint8_t kLevels[9][5] = {
        {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    // Each run walks the colour wheel: blue to magenta, to red, to yellow, to green, to cyan.
    constexpr uint8_t kWheel[24][3] = {
        {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
        {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
        {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4}};
    for (int run = 0; run < 9; ++run)
        for (int hue = 0; hue < 24; ++hue)
            p[32 + run * 24 + hue] = {kLevels[run][kWheel[hue][0]], kLevels[run][kWheel[hue][1]],
                                      kLevels[run][kWheel[hue][2]]};
    return p;
}

void Dac::SetDefaults(int mode) {
    defaults_ = mode == 13 ? DefaultPalette256() : DefaultPalette16();
    entries = defaults_;
    constexpr std::array<uint8_t, 16> kRegisters = {0,  1,  2,  3,  4,  5,  20, 7,
                                                    56, 57, 58, 59, 60, 61, 62, 63};
    palette_registers = kRegisters;
    mask = 0xFF;
    read_index = write_index = 0;
    read_component = write_component = 0;
    changed = true;
    ++generation;
}

void Dac::SetReadIndex(uint8_t index) {
    read_index = index;
    read_component = 0;
    reading = true;
}

void Dac::SetWriteIndex(uint8_t index) {
    write_index = index;
    write_component = 0;
    reading = false;
}

uint8_t Dac::ReadData() {
    uint8_t value = Component(entries[read_index], read_component);
    if (++read_component == 3) {
        read_component = 0;
        ++read_index;
    }
    return value;
}

void Dac::WriteData(uint8_t value) {
    uint8_t& target = Component(entries[write_index], write_component);
    if (target != (value & 63)) {
        target = value & 63;
        changed = true;
        ++generation;
    }
    if (++write_component == 3) {
        write_component = 0;
        ++write_index;
    }
}

}  // namespace console
