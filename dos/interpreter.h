#pragma once
// The command interpreter that RunCommand hands its lines to.

#include <string_view>

namespace dos {

// Runs one command line (CP850) on the current screen. An empty line starts the interactive
// prompt, which returns when the user types EXIT.
void RunCommandLine(std::string_view command_line);

}  // namespace dos
