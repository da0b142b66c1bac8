// Settings that come from outside the programs, the key script's waits and CAMPO_CLOCK, taken
// to their limits: a wait or a start time that no clock can hold is refused, never run.

#include <gtest/gtest.h>

#include "console/backends/headless/key_script.h"
#include "console/clock.h"
#include "tests/support/headless_run.h"

namespace {

std::optional<console::ScriptKey> FirstKey(const std::string& script) {
    size_t position = 0;
    console::KeyScript keys([&]() -> std::optional<char> {
        if (position >= script.size()) return std::nullopt;
        return script[position++];
    });
    return keys.Next();
}

TEST(KeyScriptWaits, OnlyFiniteWaitsWithinACenturyAreKept) {
    const std::pair<const char*, double> cases[] = {
        {"{WAIT 2.5}x", 2.5},
        {"{WAIT 0}x", 0},
        {"{WAIT inf}x", 0},
        {"{WAIT infinity}x", 0},
        {"{WAIT 1e300}x", 0},
        {"{WAIT nan}x", 0},
        {"{WAIT -1}x", 0},
        {"{WAIT 1e9}{WAIT 1e300}x", 1e9},
        {"{WAIT 3e9}{WAIT 3e9}x", 3e9},  // the century bounds all the waits before one key
    };
    for (const auto& [script, wait] : cases) {
        SCOPED_TRACE(script);
        auto key = FirstKey(script);
        ASSERT_TRUE(key.has_value());
        EXPECT_EQ(key->key, KeyPress::Character('x'));
        EXPECT_EQ(key->wait_before, wait);
    }
}

TEST(ClockSetting, AFractionThatIsNoFractionIsRefused) {
    auto whole = console::ParseClockSetting("2026-01-01T10:00:00");
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(console::ParseClockSetting("2026-01-01T10:00:00.250"), *whole + 0.25);
    for (const char* text :
         {"2026-01-01T10:00:00.5e400", "2026-01-01T10:00:00.9e9", "2026-01-01T10:00:00.inf"}) {
        SCOPED_TRACE(text);
        auto parsed = console::ParseClockSetting(text);
        EXPECT_TRUE(!parsed || (*parsed >= *whole && *parsed < *whole + 1));
    }
}

// End to end: the date on etapa-1's title screen stays the one CAMPO_CLOCK gave.
TEST(ClockSetting, AnEndlessWaitLeavesTheTitleScreensDateSound) {
    testing_support::RunOptions options;
    options.program = "etapa-1";
    options.key_script = "{WAIT inf}x";
    options.environment["CAMPO_CLOCK"] = "2026-03-04T10:00:00";
    testing_support::RunResult run = testing_support::RunHeadless(options);
    ASSERT_FALSE(run.snapshots.empty());
    bool shows_date = false;
    for (const testing_support::Snapshot& shot : run.snapshots)
        for (const std::string& line : shot.text)
            shows_date = shows_date || line.find("03-04-2026") != std::string::npos;
    EXPECT_TRUE(shows_date);
}

}  // namespace
