#pragma once

#include <memory>

#include "console/backend.h"

namespace console {

// The web backend: the screen on the page's canvas, keys from the page's keyboard events, the
// beep through Web Audio. Built only into the page (Emscripten); its waits yield to the
// browser, so the programs keep their straight-line code.
std::unique_ptr<Backend> MakeWebBackend();

namespace web {
// Tells the page that the suite has ended with this exit status.
void ShowSuiteEnded(int status);
}  // namespace web

}  // namespace console
