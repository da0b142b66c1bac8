#pragma once
// The DOS clock: civil time (local time, counted as if it were UTC) that starts at the host's
// time or at CAMPO_CLOCK, runs with the backend's clock (virtual when headless), and moves when
// time and date set it. The host clock is never changed.

#include <optional>
#include <string>

namespace console {

double InitialClockBase();  // civil seconds at the backend's time 0
// "YYYY-MM-DDTHH:MM:SS" with optional ".fff" → civil seconds.
std::optional<double> ParseClockSetting(const std::string& text);
std::string FormatClockSetting(double civil_seconds);
// The next program of the suite starts its DOS clock where this one's stands.
void CarryClockToNextProgram();

}  // namespace console
