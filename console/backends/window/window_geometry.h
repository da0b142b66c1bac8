#pragma once
// Where the picture goes in the window. A VGA monitor shows every mode on the same 4:3 glass,
// so 640×350 and 320×200 are stretched to the shape of 640×480; the picture takes the largest
// whole multiple of 640×480 that fits the window, centred, with black around it.

#include "console/backend.h"

namespace console::window {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

inline constexpr int kBaseWidth = 640, kBaseHeight = 480;

// The picture inside a window of the given size. A window smaller than 640×480 gets the
// largest 4:3 picture that fits instead of a whole multiple.
Rect PictureRect(int window_width, int window_height);

// The whole multiple of 640×480 a new window opens at, so that it fits inside the usable
// part of the desktop with room for a title bar; at least 1.
int InitialScale(int usable_width, int usable_height);

// The window pixels that show frame-buffer pixels [x0, x1) × [y0, y1) when the frame buffer is
// stretched over `picture` by taking for each window pixel the nearest frame-buffer pixel.
Rect MapToWindow(const Rect& picture, const ModeInfo& mode, int x0, int y0, int x1, int y1);

// A picture that isn't a whole multiple of the mode (350 or 200 lines on 4:3 glass) is drawn in
// two steps, so that every frame line comes out equally thick: first each pixel is copied to a
// whole multiple of the mode at least as large as the picture, then that is smoothed down to
// the picture. Returns that whole multiple, or the picture's own size when it is one already or
// when the picture is less than twice the mode's size.
Rect PrescaleSize(const ModeInfo& mode, const Rect& picture);

// The frame-buffer pixels of the text cursor: the two bottom scan lines of its cell, as the
// VGA BIOS sets the cursor shape.
Rect CursorPixels(const ModeInfo& mode, int row, int column);

}  // namespace console::window
