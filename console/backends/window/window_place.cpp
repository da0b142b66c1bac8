#include "console/backends/window/window_place.h"

#include <charconv>

namespace console::window {

namespace {

constexpr int kMinSize = 64, kMaxSize = 16384, kMaxOffset = 65536;

enum class InList { NotLast, Last };

// Reads one number of the list at text[pos], then the comma after it unless it's the last.
bool ReadNumber(std::string_view text, size_t& pos, InList where, int& value) {
    const char* begin = text.data() + pos;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc{} || stop == begin) return false;
    pos = size_t(stop - text.data());
    if (where == InList::Last) return pos == text.size();
    if (pos >= text.size() || text[pos] != ',') return false;
    ++pos;
    return true;
}

}  // namespace

std::string FormatWindowPlace(const WindowPlace& place) {
    return std::to_string(place.x) + "," + std::to_string(place.y) + "," +
           std::to_string(place.width) + "," + std::to_string(place.height) + "," +
           (place.full_screen ? "1" : "0");
}

std::optional<WindowPlace> ParseWindowPlace(std::string_view text) {
    WindowPlace place;
    int full = 0;
    size_t pos = 0;
    if (!ReadNumber(text, pos, InList::NotLast, place.x) ||
        !ReadNumber(text, pos, InList::NotLast, place.y) ||
        !ReadNumber(text, pos, InList::NotLast, place.width) ||
        !ReadNumber(text, pos, InList::NotLast, place.height) ||
        !ReadNumber(text, pos, InList::Last, full))
        return std::nullopt;
    auto in = [](int v, int low, int high) { return v >= low && v <= high; };
    if (!in(place.width, kMinSize, kMaxSize) || !in(place.height, kMinSize, kMaxSize) ||
        !in(place.x, -kMaxOffset, kMaxOffset) || !in(place.y, -kMaxOffset, kMaxOffset) ||
        !in(full, 0, 1))
        return std::nullopt;
    place.full_screen = full == 1;
    return place;
}

}  // namespace console::window
