#pragma once
// The DOS clock: civil time (local time, counted as if it were UTC) that starts at the host's
// time or at CAMPO_CLOCK, runs with the backend's clock (virtual when headless), and moves when
// time and date set it. The host clock is never changed.

#include <optional>
#include <string>
#include <string_view>

namespace console {

inline constexpr const char* kClockVariable = "CAMPO_CLOCK";

double HostCivilNow();  // the host's local time as civil seconds
// "YYYY-MM-DDTHH:MM:SS" with an optional fraction of up to nine digits → civil seconds; only
// dates a DOS clock can hold (1980-01-01 to 2099-12-31).
std::optional<double> ParseClockSetting(std::string_view text);
std::string FormatClockSetting(double civil_seconds);
// CAMPO_CLOCK when it is set and sound; a note on standard error when it is set and isn't.
std::optional<double> ClockSettingFromEnvironment();

}  // namespace console
