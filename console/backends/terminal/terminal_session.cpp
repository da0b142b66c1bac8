#include "console/backends/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/backends/terminal/handover_text.h"

namespace console::terminal {

namespace {

constexpr const char* kHandoverVariable = "CAMPO_TERMINAL_HANDOVER";
// Alternate screen, no autowrap (the last cell of the screen must not scroll it), cursor
// hidden, bracketed paste.
constexpr std::string_view kEnter = "\x1b[?1049h\x1b[?7l\x1b[?25l\x1b[?2004h\x1b[0m\x1b[2J";
constexpr std::string_view kReenter = "\x1b[?7l\x1b[?25l\x1b[?2004h";
// It opens with CAN, which ends any sequence a write cut short by a signal left unfinished.
constexpr std::string_view kRestore = "\x18\x1b[0m\x1b[?2004l\x1b[?7h\x1b[?25h\x1b[?1049l";
// The Linux console has no alternate screen: wipe the suite's last screen off instead.
constexpr std::string_view kWipe = "\x1b[0m\x1b[2J\x1b[H";

// Everything a signal handler touches: only async-signal-safe calls use it.
struct SessionState {
    volatile sig_atomic_t active = 0;
    int pipe_read = -1, pipe_write = -1;
    termios original{};
    bool wipe_on_restore = false;
    int real_stderr = -1;  // the terminal, while standard error goes to the capture file
    int stderr_capture = -1;
    volatile sig_atomic_t nonblocking = 0;  // standard output set O_NONBLOCK by the suite
};
SessionState state;

void Notify(char event) {
    if (state.pipe_write < 0) return;
    const int saved = errno;
    [[maybe_unused]] ssize_t n = write(state.pipe_write, &event, 1);
    errno = saved;
}

void WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= size_t(n);
    }
}

// Standard error went to a file while the screen was ours (it would have scribbled over the
// screen); once the terminal is back it is shown where it belongs.
void ReplayStandardError() {
    if (state.real_stderr < 0) return;
    dup2(state.real_stderr, STDERR_FILENO);
    close(state.real_stderr);
    state.real_stderr = -1;
    if (state.stderr_capture < 0) return;
    char buffer[512];
    lseek(state.stderr_capture, 0, SEEK_SET);
    for (ssize_t n; (n = read(state.stderr_capture, buffer, sizeof buffer)) > 0;)
        WriteAll(STDERR_FILENO, buffer, size_t(n));
    close(state.stderr_capture);
    state.stderr_capture = -1;
}

// Safe inside a signal handler.
// The terminal's file may be shared with the shell that waits for the suite: it gets it back
// blocking, as it was.
void SetNonBlocking(bool on) {
    const int flags = fcntl(STDOUT_FILENO, F_GETFL);
    if (flags >= 0) fcntl(STDOUT_FILENO, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK);
}

void RestoreNow() {
    if (!state.active) return;
    state.active = 0;
    // Output goes without waiting where pictures go as pixels; one cut short by a signal would
    // swallow what follows, so it is ended (ST) first.
    if (state.nonblocking) {
        SetNonBlocking(false);
        WriteAll(STDOUT_FILENO, "\x1b\\", 2);
    }
    state.nonblocking = 0;
    if (state.wipe_on_restore) WriteAll(STDOUT_FILENO, kWipe.data(), kWipe.size());
    WriteAll(STDOUT_FILENO, kRestore.data(), kRestore.size());
    tcsetattr(STDIN_FILENO, TCSANOW, &state.original);
    ReplayStandardError();
}

// Every signal that ends a program by default ends it so here too, after the terminal is
// given back: the handler writes the restore sequence and raises the signal again, so the
// exit status still tells which signal it was (128 + n).
void OnEndingSignal(int signal_number) {
    const int saved = errno;
    RestoreNow();
    signal(signal_number, SIG_DFL);
    raise(signal_number);
    errno = saved;  // for a signal that was blocked meanwhile
}

constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,  SIGABRT, SIGSEGV,
                                  SIGBUS,  SIGFPE,  SIGILL,  SIGSYS,   SIGTRAP, SIGXFSZ,
                                  SIGXCPU, SIGPIPE, SIGALRM, SIGUSR1,  SIGUSR2, SIGVTALRM,
                                  SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};

void Install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal_number, &action, nullptr);
}

void InstallHandlers() {
    Install(
        SIGWINCH, [](int) { Notify('W'); }, SA_RESTART);
    Install(
        SIGCONT, [](int) { Notify('C'); }, SA_RESTART);
    for (int ending : kEndingSignals) {
        // A signal ignored from outside (nohup's SIGHUP) stays ignored.
        struct sigaction current {};
        if (sigaction(ending, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        Install(ending, OnEndingSignal, SA_RESETHAND | SA_NODEFER);
    }
}

termios RawModeOf(termios t) {
    t.c_iflag &= ~tcflag_t(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    t.c_cflag |= CS8;
    // No signals from keys: Ctrl+C arrives as a byte and ends the program the suite's way.
    t.c_lflag &= ~tcflag_t(ECHO | ICANON | IEXTEN | ISIG);
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    return t;
}

void CaptureStandardError() {
    if (!isatty(STDERR_FILENO)) return;
    int capture = memfd_create("campo-stderr", MFD_CLOEXEC);
    if (capture < 0) return;
    state.real_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (state.real_stderr < 0) {
        close(capture);
        return;
    }
    dup2(capture, STDERR_FILENO);
    state.stderr_capture = capture;
}

std::string CapturedStandardError() {
    std::string text;
    if (state.stderr_capture < 0) return text;
    char buffer[512];
    lseek(state.stderr_capture, 0, SEEK_SET);
    for (ssize_t n;
         (n = read(state.stderr_capture, buffer, sizeof buffer)) > 0 && text.size() < 4096;)
        text.append(buffer, size_t(n));
    return text;
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return nullptr;
    // A terminal that takes no control sequences can't show the screen.
    const char* term = std::getenv("TERM");
    if (term != nullptr && std::string_view(term) == "dumb") return nullptr;
    state.wipe_on_restore = term != nullptr && std::string_view(term).starts_with("linux");
    termios current{};
    if (tcgetattr(STDIN_FILENO, &current) != 0) return nullptr;
    std::unique_ptr<TerminalSession> session(new TerminalSession);

    // The terminal modes to give back are those from before the first program of the suite.
    state.original = current;
    bool refused_handover = false;
    if (const char* text = std::getenv(kHandoverVariable)) {
        HandoverText parsed = ParseHandover(text);
        if (parsed.valid && parsed.terminal_modes.size() == sizeof(termios)) {
            std::memcpy(&state.original, parsed.terminal_modes.data(), sizeof(termios));
            session->handover_ = parsed.handover;
        } else {
            refused_handover = true;
        }
        unsetenv(kHandoverVariable);
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    state.pipe_read = fds[0];
    state.pipe_write = fds[1];
    InstallHandlers();
    termios raw = RawModeOf(current);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    state.active = 1;
    static bool registered = false;
    if (!registered) std::atexit(RestoreNow);
    registered = true;
    CaptureStandardError();
    // Said once the screen is ours, so that it shows when the terminal is given back.
    if (refused_handover)
        std::fprintf(stderr, "%s: no es un estado del terminal; se pasa por alto\n",
                     kHandoverVariable);
    if (session->handover_ && !session->handover_->error_text.empty())
        WriteAll(STDERR_FILENO, session->handover_->error_text.data(),
                 session->handover_->error_text.size());
    session->Write(session->handover_ ? kReenter : kEnter);
    return session;
}

TerminalSession::~TerminalSession() { RestoreNow(); }

int TerminalSession::input_fd() const { return STDIN_FILENO; }
int TerminalSession::signal_fd() const { return state.pipe_read; }

std::vector<SignalEvent> TerminalSession::TakeSignals() {
    std::vector<SignalEvent> events;
    char buffer[64];
    for (ssize_t n; (n = read(state.pipe_read, buffer, sizeof buffer)) > 0;) {
        for (ssize_t i = 0; i < n; ++i) {
            switch (buffer[i]) {
                case 'W':
                    events.push_back(SignalEvent::Resize);
                    break;
                case 'C':
                    events.push_back(SignalEvent::Continued);
                    break;
            }
        }
    }
    return events;
}

void TerminalSession::Write(std::string_view bytes) {
    while (!bytes.empty() && !gone_) {
        ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno == EAGAIN) {
            pollfd out{STDOUT_FILENO, POLLOUT, 0};
            poll(&out, 1, 100);
        } else {
            gone_ = true;  // hung up
        }
    }
}

void TerminalSession::Size(int& rows, int& columns) const {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
        rows = size.ws_row;
        columns = size.ws_col;
    } else {
        rows = 25;
        columns = 80;
    }
}

void TerminalSession::PixelSize(int& width, int& height) const {
    winsize size{};
    width = height = 0;
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
        width = size.ws_xpixel;
        height = size.ws_ypixel;
    }
}

void TerminalSession::ReenterRawMode() {
    termios current{};
    if (tcgetattr(STDIN_FILENO, &current) != 0) return;
    termios raw = RawModeOf(current);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    Write(kEnter);
}

void TerminalSession::Restore() { RestoreNow(); }

void TerminalSession::SetNonBlockingOutput(bool on) {
    SetNonBlocking(on);
    state.nonblocking = on ? 1 : 0;
}

size_t TerminalSession::WriteSome(std::string_view bytes) {
    if (gone_ || bytes.empty()) return 0;
    const ssize_t n = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (n > 0) return size_t(n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) gone_ = true;
    return 0;
}

void TerminalSession::HandOver(Handover handover) {
    // The next program sets up the terminal's file its own way.
    if (state.nonblocking) SetNonBlocking(false);
    handover.error_text = CapturedStandardError();
    HandoverText text;
    text.valid = true;
    text.handover = std::move(handover);
    text.terminal_modes.assign(reinterpret_cast<const char*>(&state.original), sizeof(termios));
    setenv(kHandoverVariable, FormatHandover(text).c_str(), 1);
    // The next program captures standard error anew; until the exec, it is the terminal's.
    if (state.real_stderr >= 0) {
        dup2(state.real_stderr, STDERR_FILENO);
        close(state.real_stderr);
        state.real_stderr = -1;
        close(state.stderr_capture);
        state.stderr_capture = -1;
    }
}

void TerminalSession::ResumeAfterFailedHandOver() {
    if (state.nonblocking) SetNonBlocking(true);
    unsetenv(kHandoverVariable);
    CaptureStandardError();
}

}  // namespace console::terminal
