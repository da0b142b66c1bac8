#pragma once
// Where the window is, handed from one program of the suite to the next it chains to. Exec
// keeps the environment, so the place travels in a variable of the window backend's own:
// CAMPO_WINDOW_PLACE = "x,y,width,height,full" with full 0 or 1: x and y are the corner of the
// window's frame (negative on some desktops of several monitors), width and height its picture
// area's size.

#include <optional>
#include <string>
#include <string_view>

namespace console::window {

inline constexpr const char* kPlaceVariable = "CAMPO_WINDOW_PLACE";

struct WindowPlace {
    int x = 0, y = 0;
    int width = 0, height = 0;  // of the window when not full screen
    bool full_screen = false;
    bool operator==(const WindowPlace&) const = default;
};

std::string FormatWindowPlace(const WindowPlace& place);
// Null for anything but five well-formed numbers with a sensible size: a stale or mangled
// variable must not open a window off every screen or of no size.
std::optional<WindowPlace> ParseWindowPlace(std::string_view text);

}  // namespace console::window
