#pragma once

#include <memory>
#include <string>

#include "console/backend.h"

namespace console {

// The headless backend: virtual time, keys from the key script on standard input.
std::unique_ptr<Backend> MakeHeadlessBackend();

// A headless backend whose key script is the given text instead of standard input (tests).
std::unique_ptr<Backend> MakeHeadlessBackendWithScript(std::string script);

}  // namespace console
