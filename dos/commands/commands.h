#pragma once
// The interpreter's commands, one file each (or a few small kindred ones together).

#include "dos/command_context.h"

namespace dos {

int RunAttrib(CommandContext& context, const CommandWords& words);

}  // namespace dos
