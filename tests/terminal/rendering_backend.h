#pragma once
// A backend for tests and benchmarks that draws each presented view with the terminal
// backend's frame and writer, as onto an 80×25 (or other) terminal, and records the bytes it
// would send. Time and keys come from a headless key script.

#include <string>
#include <vector>

#include "console/backends/terminal/screen_writer.h"
#include "console/backends/terminal/view_copy.h"
#include "tests/terminal/view_drawing_backend.h"

namespace terminal_test {

class RenderingBackend final : public ViewDrawingBackend {
public:
    RenderingBackend(std::string script, int rows, int columns,
                     console::terminal::ColourDepth depth = console::terminal::ColourDepth::Sixteen)
        : ViewDrawingBackend("rendering", std::move(script)),
          frame_(depth),
          rows_(rows),
          columns_(columns) {}

    // The bytes of each present, in order.
    const std::vector<std::string>& writes() const { return writes_; }
    const console::terminal::ScreenFrame& frame() const { return frame_; }

private:
    void Draw(const console::ScreenView& view) override {
        copy_.Absorb(view);
        const console::ScreenView copy = copy_.View();
        std::string out;
        frame_.Update(copy, console::terminal::LayoutFor(*copy.mode, rows_, columns_),
                      console::terminal::CellsToUpdate::Changed);
        writer_.Write(frame_, columns_, out);
        copy_.MarkShown();
        writes_.push_back(std::move(out));
    }

    console::terminal::ViewCopy copy_;
    console::terminal::ScreenFrame frame_;
    console::terminal::ScreenWriter writer_;
    int rows_, columns_;
    std::vector<std::string> writes_;
};

}  // namespace terminal_test
