#pragma once
// The start of every program of the suite: the console, the drive map and the command
// interpreter are set up, then the program's entry runs. When a key trap fires, the program is
// unwound to this fixed point and the trap's handler runs in its place.

#include <memory>
#include <span>
#include <string>

#include "console/backend.h"
#include "console/console.h"

// Returns the process exit status; normally the program ends inside EndProgram or ChainProgram.
int RunProgram(const char* program_name, TrapHandler entry);

// A program of the suite linked into the running binary.
struct SuiteProgram {
    const char* name;  // as a program file names it: "etapa-1"
    TrapHandler entry;
};

// Runs the program `first` of the table, and every program it chains to, one after another in
// this process on the backend, each through RunProgram; the DOS clock starts at the outside
// settings. Returns the exit status of the last program.
int RunProgramsInProcess(std::span<const SuiteProgram> programs, const std::string& first,
                         std::unique_ptr<console::Backend> backend,
                         const std::string& capture_folder = {});
