// CAMPO_TYPE_AHEAD, the keys one program hands the program it execs, through ParseTypeAhead.
// Only what FormatTypeAhead writes is taken: what is taken is written back byte for byte.

#include <cstdlib>
#include <string_view>

#include "console/handover_variables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto keys = console::ParseTypeAhead(text);
    if (keys && console::FormatTypeAhead(*keys) != text) std::abort();
    return 0;
}
