// Bytes the terminal backend writes for the main menu drawn whole, for the invalid-option
// notice and its erasing, and for the presentation's picture in mode 13 and one step of a fade
// over it, at each colour depth.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "common/module_frame.h"
#include "console/console.h"
#include "console/machine.h"
#include "menu/main_menu.h"
#include "presentation/console_vga.h"
#include "presentation/gif_decoder.h"
#include "tests/terminal/rendering_backend.h"

namespace {

using console::terminal::ColourDepth;

struct Ended {};

terminal_test::RenderingBackend& Start(ColourDepth depth) {
    auto backend = std::make_unique<terminal_test::RenderingBackend>("", 25, 80, depth);
    terminal_test::RenderingBackend& shown = *backend;
    console::Machine& m = console::Machine::Get();
    m.exit_hook = [](console::ExitKind, int, const std::string&) { throw Ended{}; };
    m.StartWith(std::move(backend), "bench");
    return shown;
}

// The presentation's own picture, as its fades meet it.
bool DrawPicture() {
    std::ifstream in(CAMPO_BUILD_DIR "/data/imag/planilog.gif", std::ios::binary);
    std::vector<uint8_t> picture{std::istreambuf_iterator<char>(in), {}};
    GifOutcome outcome = DecodeGifPicture(picture, ConsoleVgaPorts());
    return outcome == GifOutcome::EndCode || outcome == GifOutcome::ScreenFilled;
}

const char* NameOf(ColourDepth depth) {
    return depth == ColourDepth::Sixteen      ? "16 colours"
           : depth == ColourDepth::Indexed256 ? "256 colours"
                                              : "true colour";
}

}  // namespace

int main() {
    for (ColourDepth depth :
         {ColourDepth::Sixteen, ColourDepth::Indexed256, ColourDepth::TrueColour}) {
        auto& shown = Start(depth);
        SetScreenMode(9);
        DrawMainMenu();
        Pause(0.1);
        const size_t full = shown.writes().back().size();
        InvalidOptionNotice();  // draws, pauses (a present), erases
        const size_t notice = shown.writes().back().size();
        Pause(0.1);
        const size_t erase = shown.writes().back().size();

        SetScreenMode(13);
        if (!DrawPicture()) {
            std::fprintf(stderr, "planilog.gif not found in the build\n");
            return 1;
        }
        Pause(0.1);
        const size_t picture = shown.writes().back().size();
        for (int entry = 0; entry < 256; ++entry) {  // one step of a fade: every colour darker
            PortOut(0x3C7, uint8_t(entry));
            uint8_t rgb[3] = {PortIn(0x3C9), PortIn(0x3C9), PortIn(0x3C9)};
            PortOut(0x3C8, uint8_t(entry));
            for (uint8_t component : rgb)
                PortOut(0x3C9, component > 0 ? uint8_t(component - 1) : 0);
        }
        Pause(0.1);
        const size_t fade_step = shown.writes().back().size();
        std::printf(
            "terminal output, %s: main menu %zu bytes; notice %zu bytes (%.1f%% of the menu), "
            "erased in %zu; "
            "mode 13 planilog.gif %zu bytes, a fade step %zu bytes (%.0f kB/s at 70 steps a "
            "second; no target)\n",
            NameOf(depth), full, notice, 100.0 * double(notice) / double(full), erase, picture,
            fade_step, double(fade_step) * 70 / 1000);
    }
    return 0;
}
