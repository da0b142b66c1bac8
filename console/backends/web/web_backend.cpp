// The web backend. The frame buffer goes to the page as RGBA pixels through the colour table,
// which the page paints on its canvas at the next animation frame; keys come from the page's
// queue of keyboard and paste events. Every wait sleeps in WaitForPageEvents, which hands the
// browser its event loop back until an event comes or the wait's deadline passes, so an idle
// page does nothing at all. Display refreshes follow the VGA's 70 Hz, as in every backend.

#include "console/backends/web/web_backend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "console/backends/web/page_bridge.h"
#include "console/backends/web/web_keys.h"
#include "console/capture.h"
#include "console/pasted_keys.h"
#include "drives/drive_map.h"

namespace console {

namespace {

constexpr double kTimerSlackSeconds = 0.002;

uint8_t Eight(uint8_t six) { return uint8_t(six * 4 + six / 16); }

uint32_t Rgba(Rgb6 c) {
    return uint32_t(Eight(c.red)) | uint32_t(Eight(c.green)) << 8 | uint32_t(Eight(c.blue)) << 16 |
           0xFF000000u;
}

const char* WaitName(WaitKind kind) {
    switch (kind) {
        case WaitKind::Poll:
            return "poll";
        case WaitKind::Key:
            return "key";
        case WaitKind::Pause:
            return "pause";
    }
    return "";
}

std::vector<std::string> SplitTabs(const std::string& text) {
    std::vector<std::string> fields;
    size_t from = 0;
    for (size_t tab; (tab = text.find('\t', from)) != std::string::npos; from = tab + 1)
        fields.push_back(text.substr(from, tab - from));
    fields.push_back(text.substr(from));
    return fields;
}

class WebBackend final : public Backend {
public:
    WebBackend() : start_ms_(web::PageNowMilliseconds()) {}

    std::string Name() const override { return "web"; }
    bool HasPerson() const override { return true; }
    double Now() override { return (web::PageNowMilliseconds() - start_ms_) / 1000.0; }

    void Present(const ScreenView& view) override {
        const bool changed = view.mode_changed || view.dac_changed || mode_ != view.mode->mode ||
                             std::any_of(view.changed_cells.begin(), view.changed_cells.end(),
                                         [](uint8_t c) { return c != 0; });
        if (changed) {
            mode_ = view.mode->mode;
            const size_t count = size_t(view.mode->width) * view.mode->height;
            rgba_.resize(count);
            std::array<uint32_t, 256> colours{};
            for (int i = 0; i < view.mode->colours; ++i)
                colours[size_t(i)] = Rgba(view.ColourOf(uint8_t(i)));
            for (size_t i = 0; i < count; ++i) rgba_[i] = colours[view.pixels[i]];
            web::ShowFrame(reinterpret_cast<const uint8_t*>(rgba_.data()), view.mode->width,
                           view.mode->height);
            text_ = SnapshotText(view);
            text_shown_ = false;
        }
        if (changed || view.cursor_visible != cursor_visible_ || view.cursor_visible)
            ShowCursorOf(view);
        cursor_column_ = view.cursor_column;
        columns_ = view.mode->columns;
        typed_since_present_ = 0;
    }

    WaitOutcome WaitForInput(double deadline, WaitKind kind, KeySink& sink) override {
        if (!text_shown_) {
            // A command that changed the disk in A: has changed the screen too.
            ShowDriveRoots();
            web::ShowScreenText(text_, WaitName(kind));
            text_shown_ = true;
        }
        for (;;) {
            if (TakeEvents(sink)) return WaitOutcome::Input;
            const double now = Now();
            // The browser's timers may fire a little before their time; that is the deadline.
            if (now >= deadline - kTimerSlackSeconds) return WaitOutcome::Timeout;
            web::WaitForPageEvents(deadline == kNoDeadline ? -1.0 : (deadline - now) * 1000.0);
        }
    }

    void WaitForNextFrame(const ScreenView& view, KeySink& sink) override {
        Present(view);
        // The browser gets its event loop back at least once a frame, so that the page paints
        // the frame; a frame that comes late starts the count anew rather than being made up.
        const double frame_end = last_frame_end_ + kFrameSeconds;
        do {
            web::WaitForPageEvents(std::max(0.0, (frame_end - Now()) * 1000.0));
            TakeEvents(sink);
        } while (Now() < frame_end - kTimerSlackSeconds);
        last_frame_end_ = Now();
    }

    void Beep() override { web::SoundBeep(); }
    void Leave(LeaveKind) override {}

private:
    // A command may have changed the disk in A: (or made its first one).
    void ShowDriveRoots() {
        drives::DriveMap& drives = drives::DriveMap::Get();
        std::string a = drives.HasDrive('A') ? drives.DriveRoot('A').string() : "";
        std::string c = drives.HasDrive('C') ? drives.DriveRoot('C').string() : "";
        if (a == drive_a_root_ && c == drive_c_root_) return;
        drive_a_root_ = a;
        drive_c_root_ = c;
        web::ShowDriveRoots(a, c);
    }

    void ShowCursorOf(const ScreenView& view) {
        const ModeInfo& mode = *view.mode;
        const int row = std::clamp(view.cursor_row, 1, mode.rows);
        const int column = std::clamp(view.cursor_column, 1, mode.columns);
        // The two bottom scan lines of the cell, in its text colour, as the VGA BIOS sets it.
        constexpr int kCursorLines = 2;
        const uint32_t colour = Rgba(view.ColourOf(view.CellAt(row, column).foreground));
        web::ShowCursor(view.cursor_visible, (column - 1) * mode.cell_width,
                        row * mode.cell_height - kCursorLines, mode.cell_width, kCursorLines,
                        colour);
        cursor_visible_ = view.cursor_visible;
    }

    // Hands every queued page event to the sink; true when one of them was a key.
    bool TakeEvents(KeySink& sink) {
        bool any = false;
        for (std::string event = web::TakePageEvent(); !event.empty();
             event = web::TakePageEvent()) {
            std::vector<std::string> fields = SplitTabs(event);
            if (fields[0] == "p" && fields.size() >= 2) {
                const int room = std::max(0, columns_ - cursor_column_ + 1 - typed_since_present_);
                for (KeyPress key : PastedLineKeys(event.substr(2), room)) any |= Press(key, sink);
                continue;
            }
            if (fields[0] != "k" || fields.size() < 4) continue;
            web::BrowserKey pressed;
            pressed.key = fields[1];
            pressed.code = fields[2];
            const std::string& mods = fields[3];
            pressed.shift = mods.find('s') != std::string::npos;
            pressed.ctrl = mods.find('c') != std::string::npos;
            pressed.alt = mods.find('a') != std::string::npos;
            pressed.alt_graph = mods.find('G') != std::string::npos;
            web::TranslatedKey translated = web::TranslateBrowserKey(pressed);
            switch (translated.action) {
                case web::KeyAction::None:
                    break;
                case web::KeyAction::Press:
                    any |= Press(translated.key, sink);
                    break;
                case web::KeyAction::Break:
                    sink.RequestBreak();
                    any = true;
                    break;
                case web::KeyAction::Paste:
                    // Where a line is read, the page's paste event brings the text.
                    if (!cursor_visible_) any |= Press(translated.key, sink);
                    break;
            }
        }
        return any;
    }

    bool Press(KeyPress key, KeySink& sink) {
        sink.Press(key);
        if (!key.IsExtended()) {
            if (key.code >= 32) ++typed_since_present_;
            if (key.code == keys::kBackspace && typed_since_present_ > 0) --typed_since_present_;
        }
        return true;
    }

    double start_ms_;
    double last_frame_end_ = 0;
    int mode_ = 0;
    std::vector<uint32_t> rgba_;
    std::string text_;
    bool text_shown_ = true;
    bool cursor_visible_ = false;
    int cursor_column_ = 1, columns_ = 80;
    int typed_since_present_ = 0;
    std::string drive_a_root_, drive_c_root_;
};

}  // namespace

std::unique_ptr<Backend> MakeWebBackend() { return std::make_unique<WebBackend>(); }

namespace web {
void ShowSuiteEnded(int status) { NoteSuiteEnded(status); }
}  // namespace web

}  // namespace console
