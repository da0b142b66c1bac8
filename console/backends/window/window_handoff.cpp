#include "console/backends/window/window_handoff.h"

// SDL_syswm.h brings in Xlib, whose macros (KeyPress among them) clash with the console's
// names: this file includes nothing of the console.
#include <SDL_syswm.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace console::window {

namespace {

constexpr const char* kHandoffVariable = "CAMPO_WINDOW_HANDOFF_FD";

}  // namespace

void KeepWindowAcrossExec(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    const int fd = ConnectionNumber(info.info.x11.display);
    const int flags = fcntl(fd, F_GETFD);
    if (flags < 0 || fcntl(fd, F_SETFD, flags & ~FD_CLOEXEC) != 0) return;
    setenv(kHandoffVariable, std::to_string(fd).c_str(), 1);
}

int TakePreviousWindowConnection() {
    const char* text = std::getenv(kHandoffVariable);
    if (!text) return -1;
    const std::string digits(text);
    unsetenv(kHandoffVariable);
    int fd = -1;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
    // Only a socket can be the inherited connection; anything else is left alone.
    struct stat status;
    if (error != std::errc{} || end != digits.data() + digits.size() || fd <= STDERR_FILENO ||
        fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) {
        std::fprintf(stderr, "%s: no es una conexión de ventana; se pasa por alto\n",
                     kHandoffVariable);
        return -1;
    }
    fcntl(fd, F_SETFD, FD_CLOEXEC);  // not handed on any further
    return fd;
}

void ReleasePreviousWindow(int& connection) {
    if (connection < 0) return;
    close(connection);
    connection = -1;
}

}  // namespace console::window
