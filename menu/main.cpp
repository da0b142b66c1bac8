#include "common/program_main.h"
#include "menu/main_menu.h"

int main() { return RunProgram("etapa-1", MainMenuEntry); }
