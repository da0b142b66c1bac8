#include "menu/main_menu.h"

#include <string>

#include "common/install_dir.h"
#include "common/module_frame.h"
#include "console/console.h"

namespace {

constexpr int kHelpKey = 1;  // F1
constexpr char kEscape = 27;

constexpr MainMenuOption kMainMenuOptions[] = {
    {'1', 9, "1.- Introducir datos en un fichero topográfico."_cp850, 3,
     "datos\\etapa\\etapa1.exe"},
    {'2', 10, "2.- Búsqueda de un vértice topográfico en un fichero."_cp850, 3,
     "datos\\etapa\\etapa2.exe"},
    {'3', 11, "3.- Conversión de grados y radianes."_cp850, 3, "datos\\etapa\\etapa3.exe"},
    {'4', 12, "4.- Conversión de coordenadas."_cp850, 3, "datos\\etapa\\etapa4.exe"},
    {'5', 13, "5.- Cálculos de triangulación por mínimos cuadrados."_cp850, 3,
     "datos\\etapa\\etapa5.exe"},
    {'6', 14, "6.- Intersección inversa."_cp850, 3, "datos\\etapa\\etapa6.exe"},
    {'7', 15, "7.- Transformación de semejanza por mínimos cuadrados."_cp850, 3,
     "datos\\etapa\\etapa7.exe"},
    {'8', 16, "8.- Transición clotoide entre dos círculos."_cp850, 3, "datos\\etapa\\etapa8.exe"},
    {'0', 18, "0.- Shell de MS-DOS."_cp850, 12, "datos\\etapa\\etapa0.exe"},
};

// The option a key text picks: only a single character equal to an option key counts, so
// extended keys (two characters) never match.
const MainMenuOption* FindOption(const std::string& key) {
    if (key.size() != 1) return nullptr;
    for (const MainMenuOption& option : kMainMenuOptions)
        if (option.key == key[0]) return &option;
    return nullptr;
}

bool IsEscape(const std::string& key) { return key.size() == 1 && key[0] == kEscape; }

// The layer's poll blocks briefly when no key waits, so this loop does not spin a core; each
// poll is a step boundary, so F1 opens the help screen at once.
std::string PollForMenuKey() {
    std::string key;
    while (key.empty()) key = PollKey();
    return key;
}

// The menu cycle from its top (M0). It leaves only by starting a module program or, through
// the title screen, by ending the suite.
[[noreturn]] void RunMenuCycle() {
    for (;;) {
        ClearScreen();
        for (;;) {
            EnableKeyTrap(kHelpKey);
            DrawMainMenu();
            std::string key = PollForMenuKey();
            const MainMenuOption* option = FindOption(key);
            if (!option && !IsEscape(key)) {
                // Drawn again over itself, without clearing.
                InvalidOptionNotice();
                continue;
            }
            ReadInstallDir();
            if (option) ChainProgram(InstallDir + std::string(option->program_path));
            ShowTitleScreen();
            break;
        }
    }
}

}  // namespace

std::span<const MainMenuOption> MainMenuOptionTable() { return kMainMenuOptions; }

void MainMenuEntry() {
    TrapKey(kHelpKey, HelpKeyHandler);
    SetScreenMode(9);
    ClearScreen();
    // F1 is bound but still off here, so it goes on to the menu like any other key.
    ShowTitleScreen();
    RunMenuCycle();
}

void DrawMainMenu() {
    ModuleFrame();
    SetColor(12, 0);
    Locate(23, 4);
    PrintLine("<ESC> Volver");
    Locate(23, 68);
    PrintLine("<F1> Ayuda");
    SetColor(3, 0);

    SetColor(3, 0);
    Locate(6, 34);
    PrintLine("Menú principal"_cp850);
    Locate(7, 34);
    PrintLine("--------------");
    for (const MainMenuOption& option : kMainMenuOptions) {
        SetColor(option.colour, 0);
        Locate(option.row, 10);
        PrintLine(option.text);
    }
    SetColor(3, 0);
}

void HelpKeyHandler() {
    ShowHelpScreen();
    RunMenuCycle();
}
