// CAMPO_WINDOW_PLACE, where a chained program opens its window, through ParseWindowPlace: a
// place taken has a sensible size, and reads back the same once written.

#include <cstdlib>
#include <string_view>

#include "console/backends/window/window_place.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto place = console::window::ParseWindowPlace(text);
    if (!place) return 0;
    if (place->width < 64 || place->height < 64 || place->width > 16384 || place->height > 16384)
        std::abort();
    if (console::window::ParseWindowPlace(console::window::FormatWindowPlace(*place)) != place)
        std::abort();
    return 0;
}
