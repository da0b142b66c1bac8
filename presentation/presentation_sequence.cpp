// The steps of the introduction in order. Texts and positions are fixed; the fonts and the
// picture are installed data under InstallDir.

#include "presentation/presentation_sequence.h"

#include <string>

#include "common/install_dir.h"
#include "console/console.h"
#include "presentation/font_text.h"
#include "presentation/palette_fades.h"
#include "presentation/show_gif_picture.h"

namespace {

constexpr int kSkipKey = 3;  // F3

std::string FontPath(std::string_view name) {
    return InstallDir + std::string("datos\\fuentes\\"_cp850) + std::string(name);
}

void ShowPresenterScreen() {
    ClearScreen();
    SetScreenMode(12);
    OpenFont(FontPath("lucidaha.zrf"_cp850), 1);
    OpenFont(FontPath("lucidasa.zrf"_cp850), 2);
    DrawFontText("ZR"_cp850, 130, 350, 7, 1);
    DrawFontText("per aspera via"_cp850, 200, 350, 1, 2);
    DrawFontText("RUVO"_cp850, 440, 350, 12, 2);
    Pause(3);
    FadeOut();
    ClearScreen();
    // Every DAC entry is black now: the word appears only as FadeIn raises the colours.
    DrawFontText("PRESENTA"_cp850, 250, 350, 7, 2);
    FadeIn();
    Pause(2);
    CloseAllFiles();
}

// An acute accent, two pixels thick, rising to the right from (x, y) down to (x − 2, y + 2).
void DrawAccentMark(int x, int y) {
    PlotPoint(x, y);
    DrawPath("g2;r1;e2"_cp850);
}

void ShowTitleScreen() {
    SetScreenMode(13);
    ShowGifPicture(InstallDir + std::string("datos\\imag\\planilog.gif"_cp850));
    CloseAllFiles();
    OpenFont(FontPath("msserif.zrf"_cp850), 1);
    OpenFont(FontPath("timesnew.zrf"_cp850), 2);
    OpenFont(FontPath("msser2.zrf"_cp850), 3);
    DrawFontText("Utilidades Topograficas"_cp850, 20, 95, 1, 3);
    DrawFontText("y Cartograficas"_cp850, 160, 120, 1, 3);
    SetColor(1);
    DrawAccentMark(184, 100);
    DrawAccentMark(251, 125);
    // 9000 lies above the 256 colour-table entries: the drawing keeps its low 8 bits, entry 40.
    DrawFontText("CampoMAX"_cp850, 54, 100, 9000, 2);
    DrawFontText("1.0"_cp850, 224, 100, 14, 2);
    CloseAllFiles();
}

// Each cycle pauses a second before and after the poll, so a key ends the wait within a pause.
void WaitForAnyKey() {
    std::string key;
    do {
        Pause(1);
        key = PollKey();
        Pause(1);
    } while (key.empty());
}

}  // namespace

void StartMainMenu() {
    CloseAllFiles();
    ClearScreen();
    ChainProgram(InstallDir + kMainMenuProgram);
}

void PresentationMain() {
    ReadInstallDir();
    TrapKey(kSkipKey, StartMainMenu);
    EnableKeyTrap(kSkipKey);
    ShowPresenterScreen();
    ShowTitleScreen();
    WaitForAnyKey();
    StartMainMenu();
}
