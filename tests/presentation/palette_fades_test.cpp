// The fades on the port interface: a DAC with read-back behind ports 3C6h–3C9h and an input
// status port whose retrace bit reads set a few times before each step, to show the wait.

#include "presentation/palette_fades.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

class PortDac final : public VgaPorts {
public:
    uint8_t In(uint16_t port) override {
        if (port == kDacDataPort) return dac[size_t(read_position_++ % 768)];
        if (port == kInputStatusPort) {
            ++status_reads;
            // Every third read finds the retrace over: the fade must wait through the others.
            if (++retrace_reads_ % 3 != 0) return kVerticalRetraceBit;
            steps.push_back(dac);  // what the display shows as the step begins
            return 0;
        }
        return 0;
    }
    void Out(uint16_t port, uint8_t value) override {
        if (port == kDacPixelMaskPort) mask = value;
        if (port == kDacReadIndexPort) read_position_ = value * 3;
        if (port == kDacWriteIndexPort) write_position_ = value * 3;
        if (port == kDacDataPort) dac[size_t(write_position_++ % 768)] = value;
    }

    DacColor Entry(int i) const {
        return {int16_t(dac[size_t(i * 3)]), int16_t(dac[size_t(i * 3 + 1)]),
                int16_t(dac[size_t(i * 3 + 2)])};
    }
    void SetEntry(int i, DacColor c) {
        dac[size_t(i * 3)] = uint8_t(c.red), dac[size_t(i * 3 + 1)] = uint8_t(c.green),
                       dac[size_t(i * 3 + 2)] = uint8_t(c.blue);
    }

    std::array<uint8_t, 768> dac{};
    std::vector<std::array<uint8_t, 768>> steps;
    int status_reads = 0;
    uint8_t mask = 0;

private:
    int read_position_ = 0, write_position_ = 0, retrace_reads_ = 0;
};

// Every entry different, black ones among them.
void FillVaried(PortDac& ports) {
    for (int i = 0; i < 256; ++i)
        ports.SetEntry(i,
                       {int16_t(i % 64), int16_t((i * 5) % 64), int16_t(i < 16 ? 0 : 63 - i % 64)});
    ports.SetEntry(0, {0, 0, 0});
}

class FadeTest : public ::testing::Test {
protected:
    void SetUp() override { SavedPalette = {}; }
};

TEST_F(FadeTest, FadeOutSavesTheTableAndEndsAllBlackIn64WaitedSteps) {
    PortDac ports;
    FillVaried(ports);
    std::array<uint8_t, 768> before = ports.dac;
    FadeOut(ports);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(ports.Entry(i), (DacColor{0, 0, 0})) << i;
        EXPECT_EQ(SavedPalette[size_t(i)].red, before[size_t(i * 3)]);
    }
    EXPECT_EQ(ports.steps.size(), 64u);
    EXPECT_EQ(ports.status_reads, 64 * 3);
    EXPECT_EQ(ports.mask, 0xFF);
    // A black entry stays black at every step.
    for (const auto& step : ports.steps) EXPECT_EQ(step[0] | step[1] | step[2], 0);
}

TEST_F(FadeTest, FadeInRestoresEverySavedEntryWhateverWasDrawnMeanwhile) {
    PortDac ports;
    FillVaried(ports);
    std::array<uint8_t, 768> before = ports.dac;
    FadeOut(ports);
    FadeIn(ports);
    EXPECT_EQ(ports.dac, before);
}

TEST_F(FadeTest, ComponentsRiseIndependentlyOneUnitAStep) {
    PortDac ports;
    ports.SetEntry(7, {63, 10, 0});
    FadeOut(ports);
    ports.steps.clear();
    FadeIn(ports);
    // steps[k] is the table as step k + 1 begins, that is after k steps.
    auto after = [&](size_t k) {
        const auto& t = k < ports.steps.size() ? ports.steps[k] : ports.dac;
        return DacColor{int16_t(t[21]), int16_t(t[22]), int16_t(t[23])};
    };
    EXPECT_EQ(after(10), (DacColor{10, 10, 0}));
    EXPECT_EQ(after(40), (DacColor{40, 10, 0}));
    EXPECT_EQ(after(63), (DacColor{63, 10, 0}));
    EXPECT_EQ(after(64), (DacColor{63, 10, 0}));
}

TEST_F(FadeTest, FadeInNeverLowersAnEntryAboveItsSavedValue) {
    PortDac ports;
    ports.SetEntry(3, {20, 20, 20});
    FadeOut(ports);
    ports.SetEntry(3, {40, 5, 20});
    FadeIn(ports);
    EXPECT_EQ(ports.Entry(3), (DacColor{40, 20, 20}));
}

TEST_F(FadeTest, BeforeAnyFadeOutFadeInChangesNothing) {
    PortDac ports;
    FillVaried(ports);
    std::array<uint8_t, 768> before = ports.dac;
    FadeIn(ports);
    EXPECT_EQ(ports.dac, before);
}

TEST_F(FadeTest, ASecondFadeOutReplacesTheWholeSavedPalette) {
    PortDac ports;
    FillVaried(ports);
    FadeOut(ports);
    for (int i = 0; i < 256; ++i) ports.SetEntry(i, {int16_t(63 - i % 64), 1, 2});
    FadeOut(ports);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(SavedPalette[size_t(i)], (DacColor{int16_t(63 - i % 64), 1, 2}));
}

}  // namespace
