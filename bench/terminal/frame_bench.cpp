// Time to work out every terminal cell after a change of the colour table (each step of a
// fade), per mode: at 70 steps a second this is the backend's share of a fade's CPU, which
// should stay within a tenth of a step. Mode 13 shows the presentation's own picture, whose
// half cells hold many colours each, as the fades of campo meet it. And after a change of
// every pixel.

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/backends/headless/headless_backend.h"
#include "console/backends/terminal/screen_frame.h"
#include "console/console.h"
#include "console/machine.h"
#include "presentation/console_vga.h"
#include "presentation/gif_decoder.h"

namespace {

using console::terminal::CellsToUpdate;
using console::terminal::ColourDepth;

constexpr double kFadeStepMicroseconds = 1e6 / 70;

// The screen a fade works on in each mode; false when the picture can't be found.
bool DrawFadedScreen(int mode) {
    console::Machine& m = console::Machine::Get();
    if (mode == 13) {
        std::ifstream in(CAMPO_BUILD_DIR "/data/imag/planilog.gif", std::ios::binary);
        std::vector<uint8_t> picture{std::istreambuf_iterator<char>(in), {}};
        GifOutcome outcome = DecodeGifPicture(picture, ConsoleVgaPorts());
        return outcome == GifOutcome::EndCode || outcome == GifOutcome::ScreenFilled;
    }
    for (int y = 0; y < m.screen.Mode().height; ++y)
        DrawLine(0, y, m.screen.Mode().width - 1, y, y % 16);
    return true;
}

void BM_FrameAfterColourTableChange(benchmark::State& state) {
    const int mode = int(state.range(0));
    console::Machine& m = console::Machine::Get();
    m.StartWith(console::MakeHeadlessBackendWithScript(""), "bench");
    SetScreenMode(mode);
    if (!DrawFadedScreen(mode)) {
        state.SkipWithError("planilog.gif not found in the build");
        return;
    }
    const int rows = mode == 12 ? 30 : 25;
    console::terminal::ScreenFrame frame(ColourDepth::TrueColour);
    console::ScreenView view = m.View();
    const auto layout = console::terminal::LayoutFor(*view.mode, rows, 80);
    frame.Update(view, layout, CellsToUpdate::All);  // the screen as first shown
    m.screen.ClearChanges();
    view = m.View();
    view.dac_changed = true;  // then only the colour table changes, step after step
    for (auto _ : state) {
        frame.Update(view, layout, CellsToUpdate::Changed);
        benchmark::DoNotOptimize(frame.cells().data());
    }
    state.SetLabel("mode " + std::to_string(mode) + (mode == 13 ? ", planilog.gif" : "") +
                   "; target <= " + std::to_string(int(kFadeStepMicroseconds / 10)) +
                   " us (a tenth of a step at 70 steps a second)");
}
BENCHMARK(BM_FrameAfterColourTableChange)->Arg(9)->Arg(12)->Arg(13)->Unit(benchmark::kMicrosecond);

// Every pixel new, as when a picture is decoded straight into the frame buffer.
void BM_FrameAfterEveryPixelChanged(benchmark::State& state) {
    const int mode = int(state.range(0));
    console::Machine& m = console::Machine::Get();
    m.StartWith(console::MakeHeadlessBackendWithScript(""), "bench");
    SetScreenMode(mode);
    const int colours = mode == 13 ? 256 : 16;
    for (int y = 0; y < m.screen.Mode().height; ++y)
        for (int x = 0; x < m.screen.Mode().width; x += 3) {
            SetColor((x * 7 + y) % colours);
            PlotPoint(x, y);
        }
    const console::ScreenView view = m.View();
    const auto layout = console::terminal::LayoutFor(*view.mode, mode == 12 ? 30 : 25, 80);
    console::terminal::ScreenFrame frame(ColourDepth::TrueColour);
    for (auto _ : state) {
        frame.Update(view, layout, CellsToUpdate::All);
        benchmark::DoNotOptimize(frame.cells().data());
    }
}
BENCHMARK(BM_FrameAfterEveryPixelChanged)->Arg(9)->Arg(12)->Arg(13)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
