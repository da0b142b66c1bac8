// campo: the suite's entry point, the introduction that leads to the main menu.

#include "common/program_main.h"
#include "presentation/presentation_sequence.h"

int main() { return RunProgram("campo", PresentationMain); }
