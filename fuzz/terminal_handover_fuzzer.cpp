// CAMPO_TERMINAL_HANDOVER through the terminal backend itself, opened on a pseudo-terminal:
// whatever the variable holds, the backend opens, shows a screen and gives the terminal back.
// Beyond what the sanitizers catch: a handover that is refused leaves the terminal's modes
// exactly as they were before the backend opened.

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "console/backends/terminal/handover_text.h"
#include "console/machine.h"

namespace {

int master = -1, slave = -1;

bool SameModes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
           a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) std::abort();
    setenv("TERM", "xterm-256color", 1);
    // What the backend writes is read away at once, so that no write waits on a full terminal.
    std::thread([] {
        char buffer[4096];
        while (read(master, buffer, sizeof buffer) > 0 || errno == EINTR) {
        }
    }).detach();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find('\0') != std::string::npos) return 0;  // no environment holds one
    // Again for every input: libFuzzer may point standard output elsewhere after starting.
    dup2(slave, STDIN_FILENO);
    dup2(slave, STDOUT_FILENO);
    termios before{};
    if (tcgetattr(STDIN_FILENO, &before) != 0) std::abort();
    setenv("CAMPO_TERMINAL_HANDOVER", text.c_str(), 1);
    const console::terminal::HandoverText parsed = console::terminal::ParseHandover(text);
    const bool taken = parsed.valid && parsed.terminal_modes.size() == sizeof(termios);

    std::unique_ptr<console::Backend> backend = console::MakeTerminalBackend();
    if (!backend) std::abort();  // standard input and output are a terminal
    console::Machine& machine = console::Machine::Get();
    machine.StartWith(std::move(backend), "fuzz", {}, console::MachineState{});
    machine.screen.Print("CampoMAX");
    machine.Present();
    machine.backend().Leave(console::LeaveKind::Exit);

    termios after{};
    if (tcgetattr(STDIN_FILENO, &after) != 0) std::abort();
    if (!taken && !SameModes(before, after)) std::abort();
    tcsetattr(STDIN_FILENO, TCSANOW, &before);
    return 0;
}
