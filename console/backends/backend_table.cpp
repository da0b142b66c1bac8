#include "console/backends/backend_table.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "console/backends/backend_modules.h"
#include "console/backends/headless/headless_backend.h"
#include "console/backends/terminal/terminal_backend.h"
#if CAMPO_WEB_LINKED_IN
#include "console/backends/web/web_backend.h"
#endif

namespace console {

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}
bool HasDisplay() { return Named("DISPLAY") || Named("WAYLAND_DISPLAY"); }
bool OnTerminal() { return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO); }
bool Anywhere() { return true; }

BackendStart StartWindow() {
    return StartBackendModule("window", "no se puede abrir una ventana aquí (¿falta DISPLAY?)");
}

BackendStart StartTerminal() {
    // A build without it (CAMPO_WITH_TERMINAL off) never names its factory.
    if constexpr (CAMPO_TERMINAL_LINKED_IN) {
        if (auto terminal = MakeTerminalBackend()) return {std::move(terminal), {}};
        return {nullptr, "la entrada y la salida estándar no son un terminal"};
    }
    return {nullptr, "se compiló sin el terminal"};
}

#if CAMPO_WEB_LINKED_IN
BackendStart StartWeb() { return {MakeWebBackend(), {}}; }
#endif

BackendStart StartHeadless() {
    // Taken for want of a screen while someone types at a terminal whose output goes elsewhere
    // (a pipe, a file): they would wait for a screen that never comes. One line says why.
    if (!Named("CAMPO_DISPLAY") && isatty(STDIN_FILENO))
        std::fputs("CAMPO_DISPLAY: sin ventana y con la salida fuera del terminal, sigue sin "
                   "pantalla (headless), con las teclas de la entrada estándar; "
                   "CAMPO_DISPLAY=headless lo elige sin este aviso\n",
                   stderr);
    return {MakeHeadlessBackend(), {}};
}

constexpr BackendRow kBackends[] = {
#if CAMPO_WEB_LINKED_IN
    // Only the page build links it in, and there it is the one way to show anything.
    {"web", StartWeb, Anywhere},
#endif
    {"window", StartWindow, HasDisplay},
    {"terminal", StartTerminal, OnTerminal},
    {"headless", StartHeadless, Anywhere},
};

}  // namespace

std::span<const BackendRow> BackendTable() { return kBackends; }

}  // namespace console
