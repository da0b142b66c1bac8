#include "common/module_frame.h"

#include "console/console.h"

namespace {

struct FrameLine {
    int x, y;
    const char* path;
};

// The cyan frame of the menu screens: the outer rectangle, the rule under the header, the two
// rules above the footer and the two dividers of the footer's cells.
constexpr FrameLine kFrameLines[] = {
    {10, 10, "r619 d329 l619 u329"},
    {10, 31, "r619"},
    {10, 295, "r619"},
    {10, 300, "r619"},
    {200, 300, "d38"},
    {440, 300, "d38"},
};

void DrawFrameAndProductName() {
    SetColor(3, 0);
    for (const FrameLine& line : kFrameLines) {
        PlotPoint(line.x, line.y);
        DrawPath(line.path);
    }
    Locate(2, 4);
    SetColor(14, 0);
    PrintLine("CampoMAX  1.0");
    SetColor(11, 0);
}

void DrawDate() {
    Locate(2, 68);
    SetColor(7, 0);
    PrintLine(TodayText());
    SetColor(3, 0);
}

}  // namespace

void ModuleFrame() {
    DrawFrameAndProductName();
    Locate(2, 23);
    PrintLine("UTILIDADES TOPOGRÁFICAS Y CARTOGRÁFICAS"_cp850);
    DrawDate();
}

void ModuleFrame(float module_number, std::string_view module_title) {
    DrawFrameAndProductName();
    std::string number = NumberText(module_number);
    Locate(2, 18);
    PrintText("/ Módulo"_cp850);
    PrintText(number);
    PrintLine(":");
    Locate(2, 30);
    PrintLine(module_title);
    DrawDate();
}

void InvalidOptionNotice() {
    Locate(23, 33);
    SetColor(13, 0);
    PrintLine("Opción no válida"_cp850);
    Beep();
    Pause(1);
    Locate(23, 33);
    PrintLine(std::string(16, ' '));
    SetColor(3, 0);
}
