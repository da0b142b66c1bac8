#pragma once
// One program's console inside the fuzzer's process: headless, its drives in a throw-away
// folder, and every way a program ends (EndProgram, the error report, a chain) coming back to
// the fuzz target as a ProgramEnded exception instead of ending the process.

#include <filesystem>
#include <string>

#include "console/machine.h"

struct ProgramEnded {
    console::ExitKind kind;
    int status;
};

// Points drives A, B and C at fresh folders under the temporary directory and returns drive C's
// folder. Must run before anything asks for the drive map, which reads the environment once.
std::filesystem::path PrepareFuzzDrives();

// Starts the console anew (screen mode 9, no files open, no traps) with an empty key script and
// the command interpreter behind RunCommand.
void StartFuzzMachine();
