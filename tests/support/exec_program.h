#pragma once
// For a forked child: becomes the program named by the first argument, found on PATH.

#include <string>
#include <vector>

namespace testing_support {

// Never returns: runs `arguments` in this process, or ends it with status 127 when it can't.
[[noreturn]] void ExecOrExit(const std::vector<std::string>& arguments);

}  // namespace testing_support
