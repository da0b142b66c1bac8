#pragma once
// The command interpreter that RunCommand hands its lines to.

#include <string_view>

#include "dos/terminal.h"

namespace dos {

// Runs one command line (CP850) on the current screen. An empty line starts the interactive
// prompt, which returns when the user types EXIT. Gives back the line's status (0 for the
// prompt).
int RunCommandLine(std::string_view command_line);
// The same with what the commands write going to `terminal`.
int RunCommandLineOn(Terminal& terminal, std::string_view command_line);

}  // namespace dos
