#pragma once
// The start of every program of the suite: the console, the drive map and the command
// interpreter are set up, then the program's entry runs. When a key trap fires, the program is
// unwound to this fixed point and the trap's handler runs in its place.

#include "console/console.h"

// Returns the process exit status; normally the program ends inside EndProgram or ChainProgram.
int RunProgram(const char* program_name, TrapHandler entry);
