#include "dos/clock_text.h"

#include <array>
#include <vector>

#include "cp850/cp850.h"
#include "dos/text_format.h"

namespace dos {

namespace {

// The numbers of `text` split at any of `separators`; nothing when a part is not a number of
// at most `max_digits` digits.
std::optional<std::vector<int>> SplitNumbers(std::string_view text, std::string_view separators,
                                             size_t max_parts, size_t max_digits) {
    std::vector<int> numbers;
    size_t start = 0;
    while (true) {
        size_t end = text.find_first_of(separators, start);
        std::string_view part = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part.size() > max_digits) return std::nullopt;
        int value = 0;
        for (char c : part) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        numbers.push_back(value);
        if (numbers.size() > max_parts) return std::nullopt;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return numbers;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<TimeOfDay> ParseTime(std::string_view text) {
    text = Trimmed(text);
    // The hundredths follow a comma or a dot after the seconds.
    std::string_view hundredths_text;
    if (size_t mark = text.find_first_of(",."); mark != std::string_view::npos) {
        hundredths_text = text.substr(mark + 1);
        text = text.substr(0, mark);
    }
    auto parts = SplitNumbers(text, ":", 3, 2);
    if (!parts) return std::nullopt;
    TimeOfDay time;
    time.hour = (*parts)[0];
    time.minute = parts->size() > 1 ? (*parts)[1] : 0;
    time.second = parts->size() > 2 ? (*parts)[2] : 0;
    if (!hundredths_text.empty()) {
        auto hundredths = SplitNumbers(hundredths_text, "", 1, 2);
        if (!hundredths || parts->size() < 3) return std::nullopt;
        time.hundredths = (*hundredths)[0] * (hundredths_text.size() == 1 ? 10 : 1);
    }
    if (time.hour > 23 || time.minute > 59 || time.second > 59) return std::nullopt;
    return time;
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[size_t(month - 1)];
}

bool IsWithinDosRange(const CalendarDate& date) {
    return date.year >= kFirstDosYear && date.year <= kLastDosYear;
}

std::optional<CalendarDate> ParseDate(std::string_view text) {
    auto date = ParseDateOfAnyYear(text);
    if (!date || !IsWithinDosRange(*date)) return std::nullopt;
    return date;
}

std::optional<CalendarDate> ParseDateOfAnyYear(std::string_view text) {
    text = Trimmed(text);
    auto parts = SplitNumbers(text, "-/.", 3, 4);
    if (!parts || parts->size() != 3) return std::nullopt;
    CalendarDate date{(*parts)[2], (*parts)[1], (*parts)[0]};
    size_t year_digits = text.size() - text.find_last_of("-/.") - 1;
    if (year_digits == 2 || year_digits == 1)
        date.year += date.year >= 80 ? 1900 : 2000;
    else if (year_digits != 4)
        return std::nullopt;
    if (date.month < 1 || date.month > 12) return std::nullopt;
    if (date.day < 1 || date.day > DaysInMonth(date.year, date.month)) return std::nullopt;
    return date;
}

int WeekDay(const CalendarDate& date) {
    // Sakamoto's method.
    static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // Any date at all gives a day of the week: a month out of range counts as January, and
    // the sum is taken modulo 7 on the positive side, since C++ keeps the sign of a negative
    // year.
    int month = date.month >= 1 && date.month <= 12 ? date.month : 1;
    long long year = static_cast<long long>(date.year) - (month < 3 ? 1 : 0);
    long long sum = year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + date.day;
    return int((sum % 7 + 7) % 7);
}

std::string TimeText(const TimeOfDay& time) {
    return PadLeft(std::to_string(time.hour), 2) + ":" + TwoDigits(time.minute) + ":" +
           TwoDigits(time.second) + "," + TwoDigits(time.hundredths);
}

std::string DateText(const CalendarDate& date) {
    static constexpr std::string_view kDays[] = {"dom", "lun", "mar",      "mié"_cp850,
                                                 "jue", "vie", "sáb"_cp850};
    return std::string(kDays[WeekDay(date)]) + " " + TwoDigits(date.day) + "/" +
           TwoDigits(date.month) + "/" + std::to_string(date.year);
}

}  // namespace dos
