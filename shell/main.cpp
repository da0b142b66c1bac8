#include "common/program_main.h"
#include "shell/shell_module.h"

int main() { return RunProgram("etapa0", StartShellModule); }
