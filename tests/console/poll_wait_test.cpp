// How long an empty poll waits where a person is looking, on a backend that records each wait:
// a loop of polls that changes nothing sleeps until the key, one that draws or keeps time
// does not.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "console/console.h"
#include "tests/console/console_fixture.h"

namespace {

// A person's backend on a virtual clock: a wait runs to its deadline, and a wait without one
// ends with a key, as a person would end it.
class RecordingBackend final : public console::Backend {
public:
    explicit RecordingBackend(std::vector<double>& waits) : waits_(waits) {}
    std::string Name() const override { return "recording"; }
    bool HasPerson() const override { return true; }
    double Now() override { return now_; }
    void Present(const console::ScreenView&) override {}
    console::WaitOutcome WaitForInput(double deadline, console::WaitKind,
                                      console::KeySink& sink) override {
        waits_.push_back(deadline - now_);
        if (std::isinf(deadline)) {
            sink.Press(KeyPress::Character('k'));
            return console::WaitOutcome::Input;
        }
        now_ = deadline;
        return console::WaitOutcome::Timeout;
    }
    void WaitForNextFrame(const console::ScreenView&, console::KeySink&) override {}
    void Beep() override {}
    void Leave(console::LeaveKind) override {}

private:
    std::vector<double>& waits_;
    double now_ = 0;
};

using PollWaitTest = ConsoleTest;

TEST_F(PollWaitTest, APollSleepsUntilTheKeyOnlyWhenNothingChangesAndNoTimeIsKept) {
    struct Case {
        const char* what;
        std::function<void(int)> between_polls;
        bool sleeps_until_key;
        double longest_timed_wait;
    } cases[] = {
        {"nothing", [](int) {}, true, 0.1},
        {"a character printed", [](int n) { PutCell(1, 1, uint8_t('0' + n % 10), 7, 0); }, false,
         console::kFrameSeconds},
        {"the clock read", [](int) { (void)DosNow(); }, false, 0.1},
        {"the date read", [](int) { (void)TodayText(); }, false, 0.1},
    };
    for (const Case& c : cases) {
        std::vector<double> waits;
        machine().StartWith(std::make_unique<RecordingBackend>(waits), "test", {},
                            console::MachineState{});
        std::string key;
        for (int n = 0; n < 40 && key.empty(); ++n) {
            c.between_polls(n);
            key = PollKey();
        }
        ASSERT_FALSE(waits.empty()) << c.what;
        EXPECT_EQ(std::isinf(waits.back()), c.sleeps_until_key) << c.what;
        EXPECT_EQ(key.empty(), !c.sleeps_until_key) << c.what;
        double longest = 0;
        for (double wait : waits)
            if (!std::isinf(wait)) longest = std::max(longest, wait);
        EXPECT_NEAR(longest, c.longest_timed_wait, 1e-9) << c.what;
        // A short run of empty polls never sleeps for good: the first waits are a frame.
        EXPECT_NEAR(waits.front(), console::kFrameSeconds, 1e-9) << c.what;
    }
}

}  // namespace
