#pragma once
// Reading the times and dates that time and date take, and the texts they show.

#include <optional>
#include <string>
#include <string_view>

namespace dos {

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
struct CalendarDate {
    int year = 1980, month = 1, day = 1;
};

// "9:5:0", "9", "14:30", "9:5:0,50": missing parts are 0; every part is checked.
std::optional<TimeOfDay> ParseTime(std::string_view text);
// The years the DOS clock can hold.
inline constexpr int kFirstDosYear = 1980, kLastDosYear = 2099;
bool IsWithinDosRange(const CalendarDate& date);

// "25-12-99", "25/12/1999", "1.1.00": years 80–99 are 19xx, 00–79 20xx; 1980–2099 only.
std::optional<CalendarDate> ParseDate(std::string_view text);
// The same for a date of any four-digit year, so that one out of the range can be told from
// text that is no date.
std::optional<CalendarDate> ParseDateOfAnyYear(std::string_view text);
int DaysInMonth(int year, int month);
// 0 Sunday … 6 Saturday, for any date.
int WeekDay(const CalendarDate& date);

std::string TimeText(const TimeOfDay& time);     // "14:05:09,12"
std::string DateText(const CalendarDate& date);  // "mar 22/12/2026"

}  // namespace dos
