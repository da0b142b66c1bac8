// Time to work out every terminal cell after a change of the colour table (each step of a
// fade), per mode: at 70 steps a second this is the backend's share of a fade's CPU. And after
// a change of every pixel.

#include <benchmark/benchmark.h>

#include "console/backends/headless/headless_backend.h"
#include "console/backends/terminal/screen_frame.h"
#include "console/console.h"
#include "console/machine.h"

namespace {

using console::terminal::CellsToUpdate;
using console::terminal::ColourDepth;

void BM_FrameAfterColourTableChange(benchmark::State& state) {
    const int mode = int(state.range(0));
    console::Machine& m = console::Machine::Get();
    m.StartWith(console::MakeHeadlessBackendWithScript(""), "bench");
    SetScreenMode(mode);
    const int colours = mode == 13 ? 256 : 16;
    for (int y = 0; y < m.screen.Mode().height; ++y)
        DrawLine(0, y, m.screen.Mode().width - 1, y, y % colours);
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
    state.SetLabel("mode " + std::to_string(mode));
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
