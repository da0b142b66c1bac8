#pragma once
// RunCommand hands its line to the command interpreter through this hook, so that the console
// layer does not depend on dos/. The program start installs the interpreter.

#include <string_view>

namespace console {

// Gives back the line's status: 0, or 1 after a failure.
using CommandRunner = int (*)(std::string_view command_line);
void SetCommandRunner(CommandRunner runner);

}  // namespace console
