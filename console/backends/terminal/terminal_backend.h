#pragma once

#include <memory>

#include "console/backend.h"

namespace console {

// The suite in the terminal on standard input and output; null where they are not a terminal.
std::unique_ptr<Backend> MakeTerminalBackend();

}  // namespace console
