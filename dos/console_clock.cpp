#include "console/console.h"
#include "dos/dos_clock.h"

namespace dos {

std::time_t DosClock::HostTime() const {
    CalendarDate date = Today();
    TimeOfDay time = Now();
    std::tm parts{};
    parts.tm_year = date.year - 1900;
    parts.tm_mon = date.month - 1;
    parts.tm_mday = date.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

namespace {

class LayerClock final : public DosClock {
public:
    CalendarDate Today() const override {
        DosDateTime now = DosNow();
        return {now.year, now.month, now.day};
    }
    TimeOfDay Now() const override {
        DosDateTime now = DosNow();
        return {now.hour, now.minute, now.second, now.hundredths};
    }
    void SetDate(const CalendarDate& date) override { SetDosDate(date.year, date.month, date.day); }
    void SetTime(const TimeOfDay& time) override {
        SetDosTime(time.hour, time.minute, time.second, time.hundredths);
    }
};

}  // namespace

DosClock& ConsoleClock() {
    static LayerClock clock;
    return clock;
}

}  // namespace dos
