#pragma once
// The frame, header and footer band shared by the menu screens of mode 9.

#include <string_view>

// Main-menu form: the header carries the suite's subtitle.
void ModuleFrame();
// Module form: "/ Módulo", the number and ":" at column 18, the title at column 30.
void ModuleFrame(float module_number, std::string_view module_title);

// "Opción no válida" in the footer's middle cell for a second, with a beep.
void InvalidOptionNotice();
