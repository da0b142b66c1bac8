#pragma once
// Handing the screen over to a chained program without a gap. Exec closes the X connection, and
// with it this program's window, before the next program has opened its own: the desktop would
// show nothing there for a moment. Instead the connection is kept open across exec; the old
// window stays on the screen, unchanged, until the next program has drawn its own window over
// it and closes the inherited connection, which takes the old window away.

#include <SDL.h>

namespace console::window {

// Before exec: keeps this window's display connection open in the next program image and
// tells it which descriptor that is. Does nothing where the window isn't on X11.
void KeepWindowAcrossExec(SDL_Window* window);

// In the next program, before it opens a display connection of its own (so that the number
// can't be its own): the previous program's connection, or -1 when there is none or the
// variable is stale or not this suite's.
int TakePreviousWindowConnection();

// Once the new window shows (or can't be opened): takes the previous program's window away.
void ReleasePreviousWindow(int& connection);

}  // namespace console::window
