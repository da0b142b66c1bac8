#include "console/clock.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console/machine.h"

namespace console {

namespace {

double CivilNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return double(now.tv_sec + local.tm_gmtoff) + now.tv_nsec / 1e9;
}

double CurrentCivil() {
    Machine& m = Machine::Get();
    return m.clock_base + m.backend().Now();
}

tm Breakdown(double civil_seconds) {
    time_t whole = time_t(std::floor(civil_seconds));
    tm parts{};
    gmtime_r(&whole, &parts);
    return parts;
}

}  // namespace

std::optional<double> ParseClockSetting(const std::string& text) {
    tm parts{};
    int consumed = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &parts.tm_year, &parts.tm_mon,
                    &parts.tm_mday, &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &consumed) != 6)
        return std::nullopt;
    double fraction = 0;
    if (text[consumed] == '.')
        fraction = std::atof(text.c_str() + consumed);
    else if (text[consumed] != '\0')
        return std::nullopt;
    if (!(fraction >= 0 && fraction < 1)) return std::nullopt;  // ".5e400" would be endless
    if (parts.tm_mon < 1 || parts.tm_mon > 12 || parts.tm_mday < 1 || parts.tm_mday > 31 ||
        parts.tm_hour > 23 || parts.tm_min > 59 || parts.tm_sec > 59)
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    return double(timegm(&parts)) + fraction;
}

std::string FormatClockSetting(double civil_seconds) {
    tm parts = Breakdown(civil_seconds);
    int millis = int((civil_seconds - std::floor(civil_seconds)) * 1000);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", parts.tm_year + 1900,
                  parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec,
                  millis);
    return text;
}

double InitialClockBase() {
    const char* setting = std::getenv("CAMPO_CLOCK");
    if (setting) {
        if (auto civil = ParseClockSetting(setting)) return *civil;
        std::fprintf(
            stderr,
            "CAMPO_CLOCK=%s no es una fecha AAAA-MM-DDTHH:MM:SS; se usa la hora del sistema\n",
            setting);
    }
    return CivilNow();
}

void CarryClockToNextProgram() {
    setenv("CAMPO_CLOCK", FormatClockSetting(CurrentCivil()).c_str(), 1);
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
