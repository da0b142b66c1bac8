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

// Only what a DOS clock can hold, written exactly as the pattern says.
TEST(ClockSetting, OnlyDatesOfTheDosClockAreTaken) {
    const std::pair<const char*, bool> cases[] = {
        {"1980-01-01T00:00:00", true},   {"2099-12-31T23:59:59.999", true},
        {"2000-02-29T12:00:00", true},   {"1979-12-31T23:59:59", false},
        {"2100-01-01T00:00:00", false},  {"-001-01-01T00:00:00", false},
        {"1999-02-29T12:00:00", false},  {"1999-04-31T12:00:00", false},
        {"+999-01-01T00:00:00", false},  {" 1999-01-01T00:00:00", false},
        {"1999-1-01T00:00:00", false},   {"1999-01-01T24:00:00", false},
        {"1999-01-01T00:00:00.", false}, {"1999-01-01T00:00:00.1234567890", false},
        {"1999-01-01T00:00:00Z", false}, {"1999-01-01 00:00:00", false},
    };
    for (const auto& [text, taken] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(console::ParseClockSetting(text).has_value(), taken);
    }
    // The text a chain hands on reads back as the same time, to the microsecond.
    const double civil = *console::ParseClockSetting("2024-02-29T23:59:59.123456");
    EXPECT_EQ(console::FormatClockSetting(civil), "2024-02-29T23:59:59.123456");
    // A fraction of nines stays within its second, even at the clock's last one (a double
    // there keeps only about half a microsecond).
    auto last = console::ParseClockSetting("2099-12-31T23:59:59.99999999");
    ASSERT_TRUE(last.has_value());
    EXPECT_EQ(console::FormatClockSetting(*last).substr(0, 19), "2099-12-31T23:59:59");
}

// A clock out of range is passed over with a note: the title screen shows the host's date.
TEST(ClockSetting, AClockBeforeDosStartsFromTheHostClockWithANote) {
    testing_support::RunOptions options;
    options.program = "etapa0";
    options.key_script = "";
    options.environment["CAMPO_CLOCK"] = "1970-01-01T00:00:00";
    testing_support::RunResult run = testing_support::RunHeadless(options);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_NE(run.stderr_text.find("CAMPO_CLOCK=1970-01-01T00:00:00 no es una fecha"),
              std::string::npos)
        << run.stderr_text;
    ASSERT_FALSE(run.snapshots.empty());
    EXPECT_EQ(run.snapshots[0].TextAt(2, 67, 10).find("1970"), std::string::npos);
}

// State handed over that no program of the suite wrote is passed over with a note: the module
// starts as if nothing had been handed over, and its full shell prompts at the root.
TEST(HandedOverState, WhatNoProgramWroteIsPassedOverWithANote) {
    const struct {
        const char* variable;
        const char* value;
        const char* note;
    } cases[] = {
        {"CAMPO_TYPE_AHEAD", "3500003", "CAMPO_TYPE_AHEAD: no es una lista de teclas"},
        {"CAMPO_TYPE_AHEAD", "350008", "CAMPO_TYPE_AHEAD: no es una lista de teclas"},
        {"CAMPO_CURRENT_DIRECTORIES", "C C:5c2e2e", "no es una lista de directorios"},
        {"CAMPO_CURRENT_DIRECTORIES", "C C:5c612f2e2e2f2e2e", "no es una lista de directorios"},
        {"CAMPO_CURRENT_DIRECTORIES", "C C:5c4e4f484159", "C:\\NOHAY no es un directorio"},
        {"CAMPO_CURRENT_DIRECTORIES", "Q", "no hay unidad Q:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
        testing_support::RunOptions options;
        options.program = "etapa0";
        options.key_script = "5";
        options.environment[c.variable] = c.value;
        testing_support::RunResult run = testing_support::RunHeadless(options);
        EXPECT_EQ(run.exit_status, 3);
        EXPECT_NE(run.stderr_text.find(c.note), std::string::npos) << run.stderr_text;
        ASSERT_FALSE(run.snapshots.empty());
        bool at_root = false;
        for (const std::string& line : run.LastSnapshot().text)
            at_root = at_root || line.rfind("C:\\>", 0) == 0;
        EXPECT_TRUE(at_root);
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
