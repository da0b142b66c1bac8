// CAMPO_CLOCK, set from outside and handed on by every chain, through ParseClockSetting. Beyond
// what the sanitizers catch: a time taken lies within the DOS clock's range, and the text a
// chain writes for it reads back as the same time, to the microsecond (and the rounding of a double
// near 2^32 seconds).

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "console/clock.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<double> civil = console::ParseClockSetting(text);
    if (!civil) return 0;
    constexpr double kFirst = 315532800;  // 1980-01-01T00:00:00 as civil seconds
    constexpr double kEnd = 4102444800;   // 2100-01-01T00:00:00
    if (!std::isfinite(*civil) || *civil < kFirst || *civil >= kEnd) std::abort();
    const std::optional<double> again =
        console::ParseClockSetting(console::FormatClockSetting(*civil));
    if (!again || std::fabs(*again - *civil) > 3e-6) std::abort();
    return 0;
}
