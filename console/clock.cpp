#include "console/clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console/machine.h"

namespace console {

namespace {

double CurrentCivil() {
    Machine& m = Machine::Get();
    m.clock_read = true;
    return m.clock_base + m.backend().Now();
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

tm Breakdown(double civil_seconds) {
    time_t whole = time_t(std::floor(civil_seconds));
    tm parts{};
    gmtime_r(&whole, &parts);
    return parts;
}

}  // namespace

double HostCivilNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return double(now.tv_sec + local.tm_gmtoff) + now.tv_nsec / 1e9;
}

std::optional<double> ParseClockSetting(std::string_view text) {
    // Digits exactly where the pattern has them: no signs, blanks or short fields.
    constexpr std::string_view kPattern = "dddd-dd-ddTdd:dd:dd";
    if (text.size() < kPattern.size()) return std::nullopt;
    for (size_t i = 0; i < kPattern.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        if (kPattern[i] == 'd' ? !digit : text[i] != kPattern[i]) return std::nullopt;
    }
    auto number = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    double fraction = 0;
    std::string_view rest = text.substr(kPattern.size());
    if (!rest.empty()) {
        if (rest.front() != '.' || rest.size() < 2 || rest.size() > 10) return std::nullopt;
        long long digits = 0, scale = 1;
        for (char c : rest.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            digits = digits * 10 + (c - '0');
            scale *= 10;
        }
        fraction = double(digits) / double(scale);
    }
    if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // Near 2^32 seconds a double keeps about half a microsecond: a fraction of nines must not
    // round up into the next second (and past 2099-12-31).
    const double whole = double(timegm(&parts));
    return std::min(whole + fraction, std::nextafter(whole + 1, whole));
}

std::string FormatClockSetting(double civil_seconds) {
    tm parts = Breakdown(civil_seconds);
    int micros = std::min(999999, int((civil_seconds - std::floor(civil_seconds)) * 1e6));
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%06d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  micros);
    return text;
}

std::optional<double> ClockSettingFromEnvironment() {
    const char* setting = std::getenv(kClockVariable);
    if (!setting) return std::nullopt;
    if (auto civil = ParseClockSetting(setting)) return civil;
    std::fprintf(stderr,
                 "CAMPO_CLOCK=%.40s no es una fecha AAAA-MM-DDTHH:MM:SS entre 1980-01-01 y "
                 "2099-12-31; se usa la hora del sistema\n",
                 setting);
    return std::nullopt;
}

}  // namespace console

DosDateTime DosNow() {
    double civil = console::CurrentCivil();
    tm parts = console::Breakdown(civil);
    return {parts.tm_year + 1900,
            parts.tm_mon + 1,
            parts.tm_mday,
            parts.tm_hour,
            parts.tm_min,
            parts.tm_sec,
            int((civil - std::floor(civil)) * 100)};
}

void SetDosDate(int year, int month, int day) {
    DosDateTime now = DosNow();
    tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = now.hour;
    parts.tm_min = now.minute;
    parts.tm_sec = now.second;
    double target = double(timegm(&parts)) + now.hundredths / 100.0;
    console::Machine::Get().clock_base += target - console::CurrentCivil();
}

void SetDosTime(int hour, int minute, int second, int hundredths) {
    DosDateTime now = DosNow();
    tm parts{};
    parts.tm_year = now.year - 1900;
    parts.tm_mon = now.month - 1;
    parts.tm_mday = now.day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    double target = double(timegm(&parts)) + hundredths / 100.0;
    console::Machine::Get().clock_base += target - console::CurrentCivil();
}

std::string TodayText() {
    console::EnterOperation();
    DosDateTime now = DosNow();
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.month, now.day, now.year);
    return text;
}
