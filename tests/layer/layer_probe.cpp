// A small program that drives the console layer end to end through the outside contract, the
// way the suite's programs do: installation file, frame, notice, a typed line, a command, a
// key trap and a chain to its own program file.

#include "common/install_dir.h"
#include "common/module_frame.h"
#include "common/program_main.h"

namespace {

void TrapScreen() {
    ClearScreen();
    Locate(12, 30);
    PrintLine("F2 pulsada");
    WaitKey();
    EndProgram();
}

void ProbeMain() {
    ReadInstallDir();
    SetScreenMode(9);
    TrapKey(2, TrapScreen);
    EnableKeyTrap(2);
    ClearScreen();
    ModuleFrame(0, "Prueba");
    Locate(6, 10);
    PrintLine("Pulse n, c o una tecla:");
    std::string key = WaitKey();
    if (key == "n") InvalidOptionNotice();
    if (key == "c") ChainProgram(InstallDir + "PROBE.EXE");
    Locate(8, 10);
    std::string line = ReadLine();
    Locate(10, 10);
    PrintLine(UpperCase(line));
    RunCommand(line);
    WaitKey();
    EndProgram();
}

}  // namespace

int main() { return RunProgram("probe", ProbeMain); }
