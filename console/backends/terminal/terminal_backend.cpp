// The terminal backend: the emulated screen drawn with characters and colours on the terminal
// standard input and output lead to, keys decoded from what the terminal sends. Drawing goes
// at most at the display's rate, and only what changed; waits sleep in poll() on the terminal
// and a self-pipe for signals, so an idle program costs nothing.

#include "console/backends/terminal/terminal_backend.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "console/backends/terminal/graphics_probe.h"
#include "console/backends/terminal/key_decoder.h"
#include "console/backends/terminal/picture_writer.h"
#include "console/backends/terminal/screen_frame.h"
#include "console/backends/terminal/screen_writer.h"
#include "console/backends/terminal/terminal_description.h"
#include "console/backends/terminal/terminal_session.h"
#include "console/backends/terminal/tmux_colours.h"
#include "console/backends/terminal/view_copy.h"

namespace console {

namespace terminal {

namespace {

// How long a lone ESC waits for the rest of a sequence before it counts as the Escape key.
constexpr double kEscapeDelaySeconds = 0.075;
constexpr size_t kSynchronizedUpdateBytes = 1024;
// How long the terminal may take to say what it can show. Every terminal answers at once on
// its own machine; over a network the answer takes a round trip.
constexpr double kGraphicsProbeSeconds = 0.4;

class TerminalBackend final : public Backend {
public:
    TerminalBackend(std::unique_ptr<TerminalSession> session, TerminalDescription description,
                    ColourDepth depth, TerminalGraphics graphics, const std::string& typed_early)
        : session_(std::move(session)),
          decoder_(std::move(description.keys)),
          frame_(depth),
          picture_(graphics),
          cell_reported_(graphics.cell_width > 0) {
        start_ = std::chrono::steady_clock::now();
        session_->Size(rows_, columns_);
        UpdateCellSize();
        if (const auto& handover = session_->handover()) {
            // A picture the last program showed as pixels stays until taken away.
            picture_on_screen_ =
                handover->mode != 0 && picture_.ShowsAsPixels(ModeInfoFor(handover->mode));
            // The previous program's screen is still there: draw over it without clearing.
            writer_.ForgetContent(handover->rows == rows_ && handover->columns == columns_ &&
                                          handover->mode != 0
                                      ? LayoutFor(ModeInfoFor(handover->mode), rows_, columns_)
                                      : Layout{});
            if (!handover->pending_input.empty()) {
                decoder_.Feed({reinterpret_cast<const uint8_t*>(handover->pending_input.data()),
                               handover->pending_input.size()},
                              early_input_);
            }
        }
        // A picture can take the terminal longer than a frame to take in: output then never
        // waits for it, and frames it had no time for are left out.
        if (graphics.protocol != GraphicsProtocol::Blocks) session_->SetNonBlockingOutput(true);
        if (!typed_early.empty())
            decoder_.Feed(
                {reinterpret_cast<const uint8_t*>(typed_early.data()), typed_early.size()},
                early_input_);
    }

    std::string Name() const override { return "terminal"; }
    bool HasPerson() const override { return true; }

    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    void Present(const ScreenView& view) override {
        ResumeIfHandedOver();
        copy_.Absorb(view);
        if (Now() >= last_draw_ + kFrameSeconds) Draw();
    }

    WaitOutcome WaitForInput(double deadline, WaitKind kind, KeySink& sink) override {
        ResumeIfHandedOver();
        const WaitEnds ends = kind == WaitKind::Glance ? WaitEnds::AfterOneLook : WaitEnds::OnInput;
        return Wait(deadline, sink, ends) ? WaitOutcome::Input : WaitOutcome::Timeout;
    }

    void WaitForNextFrame(const ScreenView& view, KeySink& sink) override {
        ResumeIfHandedOver();
        copy_.Absorb(view);
        const double tick = (std::floor(Now() / kFrameSeconds) + 1) * kFrameSeconds;
        Wait(tick, sink, WaitEnds::AtDeadline);
        Draw();
    }

    void Beep() override {
        FlushQueued();
        session_->Write("\a");
    }

    void Leave(LeaveKind kind) override {
        FlushQueued();
        if (kind == LeaveKind::Chain) {
            Draw();
            FlushQueued();
            Handover handover;
            if (const ScreenView view = copy_.View(); view.mode) handover.mode = view.mode->mode;
            handover.rows = rows_;
            handover.columns = columns_;
            handover.pending_input = decoder_.Pending();
            handover.graphics = picture_.graphics();
            session_->HandOver(std::move(handover));
            handed_over_ = true;
        } else {
            if (picture_on_screen_) {
                std::string out;
                picture_.Remove(out);
                session_->Write(out);
            }
            session_->Restore();
        }
    }

private:
    // Still here after handing over: the next program failed to start, and whatever was
    // written to standard error meanwhile went over the screen. Draw it all again.
    void ResumeIfHandedOver() {
        if (!handed_over_) return;
        handed_over_ = false;
        session_->ResumeAfterFailedHandOver();
        writer_.RequireClear();
        force_draw_ = true;
    }

    bool Fits() const {
        if (!copy_.HasView()) return true;
        const ModeInfo& mode = *copy_.View().mode;
        if (picture_.ShowsAsPixels(mode)) return picture_.PlaceFor(rows_, columns_).rows > 0;
        return LayoutFor(mode, rows_, columns_).fits;
    }

    // Without the terminal's report of its cell size, the window's pixels tell it.
    void UpdateCellSize() {
        if (cell_reported_) return;
        int width = 0, height = 0;
        session_->PixelSize(width, height);
        if (width >= columns_ && height >= rows_ && columns_ > 0 && rows_ > 0)
            picture_.SetCellSize(width / columns_, height / rows_);
    }

    // A picture mode as pixels: the picture writer's alone.
    void DrawPixels(const ScreenView& view, std::string& out) {
        const PicturePlace place = picture_.PlaceFor(rows_, columns_);
        if (place.rows == 0) {
            if (!too_small_shown_) {
                writer_.WriteTooSmall(Layout{true, 0, 0, 0, 0, false, 1, 1}, rows_, columns_, out);
                picture_.Forget();
            }
            too_small_shown_ = true;
            return;
        }
        if (!copy_.HasChanges() && !too_small_shown_ && !force_draw_ && picture_on_screen_) return;
        too_small_shown_ = false;
        force_draw_ = false;
        picture_.Write(view, place, out);
        picture_on_screen_ = true;
        // The text writer finds a screen it knows nothing of when text comes back.
        writer_.ForgetContent(Layout{});
        copy_.MarkShown();
    }

    // Sends what is still queued, waiting for the terminal as long as it takes.
    void FlushQueued() {
        session_->Write(queued_);
        queued_.clear();
    }

    // Hands the terminal as much of the queue as it takes now.
    void PumpQueued() {
        queued_.erase(0, session_->WriteSome(queued_));
        if (session_->gone()) queued_.clear();
    }

    void Send(std::string out) {
        if (out.empty()) return;
        queued_ = std::move(out);
        PumpQueued();
    }

    // Brings the terminal up to the latest view, unless it is still taking in the last frame.
    void Draw() {
        if (!queued_.empty()) return;
        last_draw_ = Now();
        if (!copy_.HasView() || session_->gone()) return;
        const ScreenView view = copy_.View();
        std::string out;
        if (picture_.ShowsAsPixels(*view.mode)) {
            DrawPixels(view, out);
            if (out.size() > kSynchronizedUpdateBytes) out = "\x1b[?2026h" + out + "\x1b[?2026l";
            Send(std::move(out));
            return;
        }
        if (picture_on_screen_) {
            picture_.Remove(out);
            picture_on_screen_ = false;
            writer_.ForgetContent(Layout{});
            force_draw_ = true;
        }
        const Layout layout = LayoutFor(*view.mode, rows_, columns_);
        if (!layout.fits) {
            if (!too_small_shown_) writer_.WriteTooSmall(layout, rows_, columns_, out);
            too_small_shown_ = true;
        } else {
            if (!copy_.HasChanges() && !too_small_shown_ && !force_draw_ &&
                layout == frame_.layout())
                return;
            too_small_shown_ = false;
            force_draw_ = false;
            frame_.Update(view, layout, CellsToUpdate::Changed);
            writer_.Write(frame_, columns_, out);
            copy_.MarkShown();
        }
        // A large change goes out as one synchronized update where the terminal knows the mode
        // (others ignore it), so a fade step or a new screen never shows half drawn.
        if (out.size() > kSynchronizedUpdateBytes) out = "\x1b[?2026h" + out + "\x1b[?2026l";
        Send(std::move(out));
    }

    // Whether the terminal is behind the latest view. While it is too small, only the notice
    // saying so is owed, once.
    bool DrawOwed() const {
        if (!copy_.HasView()) return false;
        if (!Fits()) return !too_small_shown_;
        return copy_.HasChanges() || force_draw_;
    }

    // AfterOneLook: a glance while a command works, which takes what has come and never
    // sleeps, not even while the terminal is too small.
    enum class WaitEnds { AtDeadline, OnInput, AfterOneLook };
    // Waits until `deadline`, drawing when a frame is due and handing keys to the sink. With
    // WaitEnds::OnInput, returns true as soon as keys (or a break or quit request) came. While
    // the terminal is too small the program waits for a resize: keys are dropped, since no
    // one can see what they would act on, and the deadline doesn't end the wait.
    bool Wait(double deadline, KeySink& sink, WaitEnds ends) {
        const bool glance = ends == WaitEnds::AfterOneLook;
        const bool return_on_input = ends != WaitEnds::AtDeadline;
        if (!early_input_.empty()) {
            bool delivered = Deliver(early_input_, sink);
            early_input_.clear();
            if (delivered && return_on_input) return true;
        }
        for (bool looked = false;; looked = true) {
            double now = Now();
            if (DrawOwed() && now >= last_draw_ + kFrameSeconds) {
                Draw();
                now = Now();
            }
            const bool waiting_for_room = !glance && !Fits();
            if (now >= deadline && !waiting_for_room && (looked || !glance)) return false;
            double wake = waiting_for_room ? kNoDeadline : deadline;
            if (DrawOwed() && queued_.empty()) wake = std::min(wake, last_draw_ + kFrameSeconds);
            if (decoder_.HasPending() && !decoder_.InPaste())
                wake = std::min(wake, last_input_ + kEscapeDelaySeconds);
            int timeout_ms = -1;
            if (wake != kNoDeadline)
                timeout_ms = int(std::clamp(std::ceil((wake - now) * 1000.0), 0.0, 86400000.0));

            pollfd fds[3] = {{session_->input_fd(), POLLIN, 0},
                             {session_->signal_fd(), POLLIN, 0},
                             {STDOUT_FILENO, POLLOUT, 0}};
            const bool sending = !queued_.empty() && !session_->gone();
            int ready = poll(fds, session_->gone() ? 1 : sending ? 3 : 2, timeout_ms);
            if (ready < 0) continue;  // EINTR: the self-pipe says why
            if (sending && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) PumpQueued();
            std::vector<DecodedInput> inputs;
            bool stop = false;
            if (fds[1].revents & POLLIN) HandleSignals();
            if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
                uint8_t buffer[4096];
                ssize_t n = read(session_->input_fd(), buffer, sizeof buffer);
                // The terminal's file may be non-blocking (shared with the output): nothing yet.
                if (n <= 0 && !(n < 0 && (errno == EINTR || errno == EAGAIN))) {
                    session_->MarkGone();  // the terminal hung up
                    sink.RequestQuit();
                    return true;
                }
                if (n > 0) {
                    last_input_ = Now();
                    decoder_.Feed({buffer, size_t(n)}, inputs);
                }
            } else if (decoder_.HasPending() && Now() >= last_input_ + kEscapeDelaySeconds) {
                decoder_.Flush(inputs);
            }
            if (waiting_for_room) {
                std::erase_if(inputs, [](const DecodedInput& in) {
                    return in.kind == DecodedInput::Kind::Key;
                });
            }
            if (Deliver(inputs, sink)) stop = true;
            // A quit or break also ends a wait for room, or the program could never end.
            if (stop && (return_on_input || waiting_for_room)) return true;
        }
    }

    // True when the program has something to act on.
    bool Deliver(const std::vector<DecodedInput>& inputs, KeySink& sink) {
        for (const DecodedInput& input : inputs) {
            if (input.kind == DecodedInput::Kind::Break) {
                // The request ends the program, or cancels the DOS command that runs; the key
                // itself lets a command waiting for a key see it.
                sink.RequestBreak();
                sink.Press(KeyPress::Character(keys::kCtrlC));
            } else {
                sink.Press(input.key);
            }
        }
        return !inputs.empty();
    }

    // Signals that end the program never come here: they end it from their handler.
    void HandleSignals() {
        for (SignalEvent event : session_->TakeSignals()) {
            switch (event) {
                case SignalEvent::Resize: {
                    int rows = 0, columns = 0;
                    session_->Size(rows, columns);
                    if (rows != rows_ || columns != columns_) {
                        rows_ = rows;
                        columns_ = columns;
                        UpdateCellSize();
                        picture_.Forget();
                        writer_.RequireClear();
                        too_small_shown_ = false;
                        Redraw();
                    }
                    break;
                }
                case SignalEvent::Continued:
                    session_->ReenterRawMode();
                    picture_.Forget();
                    writer_.RequireClear();
                    Redraw();
                    break;
            }
        }
    }

    // Everything again, at once: the terminal's content was lost.
    void Redraw() {
        force_draw_ = true;
        Draw();
    }

    std::unique_ptr<TerminalSession> session_;
    KeyDecoder decoder_;
    ScreenFrame frame_;
    ScreenWriter writer_;
    PictureWriter picture_;
    bool cell_reported_;              // the terminal said its cell size
    bool picture_on_screen_ = false;  // pixels shown, which text alone doesn't cover
    ViewCopy copy_;
    std::string queued_;                     // a frame's bytes the terminal hasn't taken yet
    std::vector<DecodedInput> early_input_;  // keys typed before the previous program handed over
    std::chrono::steady_clock::time_point start_;
    int rows_ = 25, columns_ = 80;
    double last_draw_ = -1, last_input_ = 0;
    bool too_small_shown_ = false;
    bool force_draw_ = false;
    bool handed_over_ = false;
};

}  // namespace

}  // namespace terminal

std::unique_ptr<Backend> MakeTerminalBackend() {
    using namespace terminal;
    std::unique_ptr<TerminalSession> session = TerminalSession::Open();
    if (!session) return nullptr;
    TerminalDescription description = DescribeTerminal(session->input_fd());
    ColourDepth depth =
        DetectColourDepth({std::getenv("COLORTERM"), std::getenv("TERM"), description.colours,
                           description.rgb, TmuxClientHasRgb()});
    // The terminal is asked once; the programs after it are told.
    TerminalGraphics graphics;
    std::string typed_early;
    if (session->handover() && session->handover()->graphics) {
        graphics = *session->handover()->graphics;
    } else {
        const std::optional<GraphicsProtocol> setting =
            GraphicsSetting(std::getenv("CAMPO_TERMINAL_GRAPHICS"));
        // The Linux console shows no pixels, and would print the kitty query as text.
        const char* term = std::getenv("TERM");
        const bool console = term != nullptr && std::string_view(term).starts_with("linux");
        if (setting != GraphicsProtocol::Blocks && !(console && !setting))
            graphics = ProbeGraphics(session->input_fd(), STDOUT_FILENO, kGraphicsProbeSeconds,
                                     typed_early);
        if (setting) graphics.protocol = *setting;
    }
    return std::make_unique<TerminalBackend>(std::move(session), std::move(description), depth,
                                             graphics, typed_early);
}

}  // namespace console
