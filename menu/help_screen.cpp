// The help screen of the main menu, inside the main-menu frame. The first line of each
// paragraph starts four columns to the right of the lines that follow it.

#include "common/module_frame.h"
#include "common/whole_key.h"
#include "console/console.h"
#include "menu/main_menu.h"

namespace {

struct HelpLine {
    int row, column;
    std::string_view text;  // CP850
};

constexpr HelpLine kHelpLines[] = {
    {7, 7, "------------------------------------------"},
    {9, 11, "Para elegir una opción del menú principal sólo debemos pulsar la"_cp850},
    {10, 7, "tecla correspondiente  al número de opción elegida.  No es necesario"_cp850},
    {11, 7, "pulsar ENTER, únicamente el número en sí."_cp850},
    {13, 11, "Si pulsamos la tecla  ESC volvemos a la pantalla inicial y pul-"},
    {14, 7, "sando la tecla de función F1 se muestra esta pantalla."_cp850},
};

}  // namespace

void ShowHelpScreen() {
    ClearScreen();
    ModuleFrame();
    SetColor(3, 0);
    Locate(6, 7);
    PrintText("AYUDA EN EL MENÚ PRINCIPAL DE"_cp850);
    SetColor(14, 0);
    PrintLine(" CampoMAX 1.0");
    SetColor(3, 0);
    for (const HelpLine& line : kHelpLines) {
        Locate(line.row, line.column);
        PrintLine(line.text);
    }
    SetColor(12, 0);
    Locate(23, 4);
    PrintLine("<Tecla> Volver");
    // A key, ESC included, goes back to the menu; colour 12 stays set for the caller.
    (void)WaitWholeKey();
}
