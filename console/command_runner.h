#pragma once
// RunCommand hands its line to the command interpreter through this hook, so that the console
// layer does not depend on dos/. The program start installs the interpreter.

#include <string_view>

namespace console {

using CommandRunner = void (*)(std::string_view command_line);
void SetCommandRunner(CommandRunner runner);

}  // namespace console
