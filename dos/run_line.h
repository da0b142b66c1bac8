#pragma once
// Carrying out command lines on a given terminal and drive map, so the tests need no screen.

#include <string_view>

#include "dos/command_context.h"

namespace dos {

// Runs one command line, pipes included; returns the last command's result.
int RunLine(CommandContext& context, std::string_view line);
// The interactive prompt: reads and runs lines until EXIT.
void RunPrompt(CommandContext& context);

}  // namespace dos
