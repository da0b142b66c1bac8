#pragma once

#include <memory>

#include "console/backend.h"

namespace console {

// The suite in a desktop window; null where no window can be opened (no display).
std::unique_ptr<Backend> MakeWindowBackend();

}  // namespace console
