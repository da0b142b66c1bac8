// The window backend: the suite in a desktop window through SDL2. The frame buffer is shown at
// the 4:3 shape of a VGA monitor, keys come from SDL's key and text events, and every wait
// blocks in SDL_WaitEventTimeout, so an idle program sleeps instead of spinning a core.

#include "console/backends/window/window_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "console/backend.h"
#include "console/backends/window/beeper.h"
#include "console/backends/window/frame_picture.h"
#include "console/backends/window/screenshot.h"
#include "console/backends/window/window_geometry.h"
#include "console/backends/window/window_handoff.h"
#include "console/backends/window/window_keys.h"
#include "console/backends/window/window_place.h"
#include "console/backends/window/window_surface.h"
#include "console/pasted_keys.h"

namespace console {

namespace {

using window::KeyAction;

// A VGA text cursor blinks at a sixteenth of the 70 Hz refresh: 8 frames lit, 8 dark.
constexpr double kBlinkHalfPeriodSeconds = 8.0 / 70.0;
constexpr double kTitleNoteSeconds = 3;

class WindowBackend final : public Backend {
public:
    WindowBackend(std::unique_ptr<window::WindowSurface> surface, int previous_window)
        : surface_(std::move(surface)),
          start_(std::chrono::steady_clock::now()),
          previous_window_(previous_window) {}

    std::string Name() const override { return "window"; }
    bool HasPerson() const override { return true; }

    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

    void Present(const ScreenView& view) override {
        // A program that polls presents at every poll; only a change is drawn again, so a
        // menu waiting for a key costs next to nothing.
        bool changed = picture_.Update(view);
        if (changed) surface_->UploadPicture(picture_.mode(), picture_.pixels());
        const int row = std::clamp(view.cursor_row, 1, view.mode->rows);
        const int column = std::clamp(view.cursor_column, 1, view.mode->columns);
        const uint32_t colour = picture_.ColourOf(view.CellAt(row, column).foreground);
        if (view.cursor_visible != cursor_visible_ || row != cursor_row_ ||
            column != cursor_column_ || colour != cursor_colour_)
            changed = true;
        cursor_visible_ = view.cursor_visible;
        cursor_row_ = row;
        cursor_column_ = column;
        cursor_colour_ = colour;
        typed_since_present_ = 0;
        if (changed) needs_drawing_ = true;
    }

    WaitOutcome WaitForInput(double deadline, WaitKind kind, KeySink& sink) override {
        // A glance takes the events that have come even though its deadline is now.
        for (bool looked = false;; looked = true) {
            DrawIfNeeded();
            if (input_arrived_) {
                input_arrived_ = false;
                return WaitOutcome::Input;
            }
            const double now = Now();
            if (now >= deadline && (looked || kind != WaitKind::Glance))
                return WaitOutcome::Timeout;
            double until = deadline;
            if (cursor_visible_ && focused_) until = std::min(until, NextBlinkChange(now));
            until = std::min(until, title_note_until_);
            WaitForEvents(until, sink);
        }
    }

    void WaitForNextFrame(const ScreenView& view, KeySink& sink) override {
        Present(view);
        DrawIfNeeded();
        // With vertical sync the draw above already waited for the refresh; without it (or on
        // a display faster than a VGA's) the rest of the frame is waited for here, taking keys.
        const double frame_end = last_frame_end_ + surface_->FrameSeconds();
        while (Now() < frame_end) WaitForEvents(frame_end, sink);
        last_frame_end_ = Now();
        input_arrived_ = false;  // the keys are in the sink already; the next wait waits anew
    }

    void Beep() override { beeper_.Beep(); }

    void Leave(LeaveKind kind) override {
        if (title_note_until_ != kNoDeadline) surface_->SetTitleNote("");
        if (kind == LeaveKind::Chain) {
            // The next program opens its window where this one is; this one stays as it is
            // until exec replaces it, so nothing flashes in between.
            std::string place = window::FormatWindowPlace(surface_->Place());
            setenv(window::kPlaceVariable, place.c_str(), 1);
            window::KeepWindowAcrossExec(surface_->sdl_window());
            return;
        }
        surface_.reset();
        SDL_Quit();
    }

private:
    double NextBlinkChange(double now) const {
        return (std::floor(now / kBlinkHalfPeriodSeconds) + 1) * kBlinkHalfPeriodSeconds;
    }
    bool CursorLit(double now) const {
        return int(std::floor(now / kBlinkHalfPeriodSeconds)) % 2 == 0;
    }

    // A free name in the screenshot folder, made if it isn't there; null (and why, on stderr)
    // when there is none.
    static std::optional<std::filesystem::path> NewScreenshotFile() {
        std::optional<std::filesystem::path> folder =
            window::ScreenshotFolder(std::getenv("HOME"), std::getenv("XDG_CONFIG_HOME"));
        std::error_code error;
        if (folder) std::filesystem::create_directories(*folder, error);
        std::optional<std::filesystem::path> file;
        if (folder && !error) file = window::FreeScreenshotName(*folder);
        if (!file)
            std::fprintf(stderr, "No se puede guardar la captura de pantalla en %s\n",
                         folder ? folder->c_str() : "la carpeta de imágenes");
        return file;
    }

    void EndTitleNoteIfDue() {
        if (title_note_until_ == kNoDeadline || Now() < title_note_until_) return;
        surface_->SetTitleNote("");
        title_note_until_ = kNoDeadline;
    }

    void DrawIfNeeded() {
        EndTitleNoteIfDue();
        // Away from the keyboard's focus the cursor stands still, lit, as a terminal's does:
        // the person sees where typing goes on coming back, and nothing is drawn meanwhile.
        const bool lit = cursor_visible_ && (!focused_ || CursorLit(Now()));
        if (!needs_drawing_ && lit == cursor_drawn_lit_) return;
        window::CursorMark cursor;
        if (lit)
            cursor = {true, window::CursorPixels(picture_.mode(), cursor_row_, cursor_column_),
                      cursor_colour_};
        std::optional<std::filesystem::path> screenshot;
        if (screenshot_requested_) {
            screenshot_requested_ = false;
            screenshot = NewScreenshotFile();
        }
        if (surface_->Draw(cursor, screenshot ? &*screenshot : nullptr)) {
            // The title says so for a moment: the person pressed a key and saw nothing else.
            surface_->SetTitleNote("captura guardada: " + screenshot->filename().string());
            title_note_until_ = Now() + kTitleNoteSeconds;
        }
        window::ReleasePreviousWindow(previous_window_);  // this window covers it now
        needs_drawing_ = false;
        cursor_drawn_lit_ = lit;
    }

    // Sleeps until an event comes or the clock reaches `until`, then handles every event queued.
    void WaitForEvents(double until, KeySink& sink) {
        SDL_Event event;
        int timeout_ms = -1;
        if (until != kNoDeadline)
            timeout_ms = int(std::clamp(std::ceil((until - Now()) * 1000.0), 0.0, 3.6e6));
        if (!(timeout_ms == 0 ? SDL_PollEvent(&event) : SDL_WaitEventTimeout(&event, timeout_ms)))
            return;
        do {
            HandleEvent(event, sink);
        } while (SDL_PollEvent(&event));
    }

    void HandleEvent(const SDL_Event& event, KeySink& sink) {
        switch (event.type) {
            case SDL_QUIT:
                sink.RequestQuit();
                input_arrived_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    sink.RequestQuit();
                    input_arrived_ = true;
                }
                if (event.window.event == SDL_WINDOWEVENT_MOVED)
                    surface_->NoteMoved(event.window.data1, event.window.data2);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) focused_ = false;
                needs_drawing_ = true;  // resized, exposed, restored: draw it again
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                surface_->ForgetPrescaledPicture();
                needs_drawing_ = true;
                break;
            case SDL_TEXTINPUT:
                // Some desktops type the letter of Alt+letter too; on DOS it never gives the
                // letter. AltGr (the right Alt) types @, # and € on a Spanish keyboard.
                if (last_key_down_mod_ & KMOD_LALT) break;
                for (KeyPress key : window::TextKeys(event.text.text)) Press(key, sink);
                break;
            case SDL_KEYDOWN:
                HandleKeyDown(event.key.keysym, sink);
                break;
            default:
                break;
        }
    }

    void HandleKeyDown(const SDL_Keysym& keysym, KeySink& sink) {
        last_key_down_mod_ = keysym.mod;
        window::TranslatedKey translated = window::TranslateKeyDown(keysym);
        switch (translated.action) {
            case KeyAction::None:
                break;
            case KeyAction::Press:
                Press(translated.key, sink);
                break;
            case KeyAction::Break:
                sink.RequestBreak();
                input_arrived_ = true;
                break;
            case KeyAction::ToggleFullScreen:
                surface_->ToggleFullScreen();
                needs_drawing_ = true;
                break;
            case KeyAction::Screenshot:
                screenshot_requested_ = true;
                needs_drawing_ = true;
                break;
            case KeyAction::Paste:
                if (!cursor_visible_) {
                    Press(translated.key, sink);
                    break;
                }
                for (KeyPress key : PastedLineKeys(ClipboardText(), RoomLeftOnRow()))
                    Press(key, sink);
                break;
        }
    }

    void Press(KeyPress key, KeySink& sink) {
        sink.Press(key);
        input_arrived_ = true;
        if (key.IsExtended()) return;
        if (key.code >= 32) ++typed_since_present_;
        if (key.code == keys::kBackspace && typed_since_present_ > 0) --typed_since_present_;
    }

    // The cells left on the row of the line being typed, counting the keys typed since the
    // program last showed where its cursor is (several may come in one batch of events).
    int RoomLeftOnRow() const {
        return std::max(0, picture_.mode().columns - cursor_column_ + 1 - typed_since_present_);
    }

    static std::string ClipboardText() {
        char* text = SDL_GetClipboardText();
        std::string copy = text ? text : "";
        SDL_free(text);
        return copy;
    }

    std::unique_ptr<window::WindowSurface> surface_;
    std::chrono::steady_clock::time_point start_;
    window::FramePicture picture_;
    window::Beeper beeper_;
    bool needs_drawing_ = false;
    bool input_arrived_ = false;
    bool screenshot_requested_ = false;
    bool cursor_visible_ = false, cursor_drawn_lit_ = false;
    bool focused_ = true;
    int cursor_row_ = 1, cursor_column_ = 1;
    int typed_since_present_ = 0;
    uint16_t last_key_down_mod_ = KMOD_NONE;  // the text event of a key comes after its key-down
    uint32_t cursor_colour_ = 0xFFAAAAAAu;
    double last_frame_end_ = 0;
    double title_note_until_ = kNoDeadline;
    int previous_window_;  // the chaining program's display connection, until the first draw
};

}  // namespace

std::unique_ptr<Backend> MakeWindowBackend() {
    int previous_window = window::TakePreviousWindowConnection();
    std::unique_ptr<window::WindowSurface> surface = window::OpenWindowSurface();
    if (!surface) {
        window::ReleasePreviousWindow(previous_window);
        return nullptr;
    }
    return std::make_unique<WindowBackend>(std::move(surface), previous_window);
}

}  // namespace console
