#pragma once
// Owns the terminal while a program of the suite runs: raw input, the alternate screen, a
// self-pipe that turns signals into input, and giving everything back on every way out (the
// program's end, exit(), and every signal that ends a program, which still ends it). Between two
// programs of the suite nothing is given back: the next one takes the terminal over as it is, told
// how by an environment variable.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/backends/terminal/graphics_probe.h"

namespace console::terminal {

// What a program of the suite leaves the next one besides the screen itself.
struct Handover {
    int mode = 0, rows = 0, columns = 0;       // what the screen shows and at which terminal size
    std::string pending_input;                 // bytes read but not yet decoded into keys
    std::string error_text;                    // standard error written while the screen was ours
    std::optional<TerminalGraphics> graphics;  // what the terminal answered, once asked
};

enum class SignalEvent { Resize, Continued };

class TerminalSession {
public:
    // Takes over the terminal; null when standard input and output aren't both terminals, or
    // TERM is "dumb".
    static std::unique_ptr<TerminalSession> Open();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Set when the previous program of the suite handed the terminal over.
    const std::optional<Handover>& handover() const { return handover_; }

    int input_fd() const;
    int signal_fd() const;
    // The signals that came since the last call, in order.
    std::vector<SignalEvent> TakeSignals();

    // Writes everything, unless the terminal has gone (then `gone` is set and nothing more is
    // written).
    void Write(std::string_view bytes);
    bool gone() const { return gone_; }
    // Output that never waits for the terminal: WriteSome writes what the terminal takes now.
    // Write still writes everything, waiting where it must.
    void SetNonBlockingOutput(bool on);
    size_t WriteSome(std::string_view bytes);
    void MarkGone() { gone_ = true; }
    void Size(int& rows, int& columns) const;
    // The window's size in pixels as the terminal tells the system, 0 where it doesn't.
    void PixelSize(int& width, int& height) const;
    // After the process was stopped and continued: the shell may have changed the modes.
    void ReenterRawMode();

    // The program ends: the terminal as it was before the suite started.
    void Restore();
    // Another program of the suite follows: the screen and modes stay.
    void HandOver(Handover handover);
    // The next program could not be started: this one goes on, with the terminal still its.
    void ResumeAfterFailedHandOver();

private:
    TerminalSession() = default;
    std::optional<Handover> handover_;
    bool gone_ = false;
};

}  // namespace console::terminal
