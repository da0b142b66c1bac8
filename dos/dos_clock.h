#pragma once
// The DOS clock as the interpreter sees it: the console layer's clock in a program, a fixed
// one in the tests. time and date read and set it; it never touches the host's clock.

#include <ctime>

#include "dos/clock_text.h"

namespace dos {

class DosClock {
public:
    virtual ~DosClock() = default;
    virtual CalendarDate Today() const = 0;
    virtual TimeOfDay Now() const = 0;
    virtual void SetDate(const CalendarDate& date) = 0;
    virtual void SetTime(const TimeOfDay& time) = 0;
    // The clock's present moment as a host time, for stamping files made.
    std::time_t HostTime() const;
};

// The console layer's DOS clock.
DosClock& ConsoleClock();

}  // namespace dos
