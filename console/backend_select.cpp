// Which backend shows the screen: CAMPO_DISPLAY, or else a window where a display is there,
// a terminal where standard input and output are terminals, and headless otherwise.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/backend.h"

namespace console {

namespace {

std::unique_ptr<Backend> TryWindow() {
#ifdef CAMPO_HAVE_WINDOW_BACKEND
    return MakeWindowBackend();
#else
    return nullptr;
#endif
}

std::unique_ptr<Backend> TryTerminal() {
#ifdef CAMPO_HAVE_TERMINAL_BACKEND
    return MakeTerminalBackend();
#else
    return nullptr;
#endif
}

[[noreturn]] void Refuse(const std::string& message) {
    std::fprintf(stderr, "CAMPO_DISPLAY: %s\n", message.c_str());
    std::exit(1);
}

}  // namespace

std::unique_ptr<Backend> SelectBackend() {
    const char* setting = std::getenv("CAMPO_DISPLAY");
    std::string display = setting ? setting : "";
    if (display == "headless") return MakeHeadlessBackend();
    if (display == "window") {
        if (auto window = TryWindow()) return window;
        Refuse("no se puede abrir una ventana aquí (¿falta DISPLAY, o se compiló sin SDL2?)");
    }
    if (display == "terminal") {
        if (auto terminal = TryTerminal()) return terminal;
        Refuse("la entrada y la salida estándar no son un terminal");
    }
    if (!display.empty()) Refuse("\"" + display + "\" no es window, terminal ni headless");
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        if (auto window = TryWindow()) return window;
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO))
        if (auto terminal = TryTerminal()) return terminal;
    return MakeHeadlessBackend();
}

}  // namespace console
