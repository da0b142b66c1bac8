#include "tests/support/exec_program.h"

#include <unistd.h>

namespace testing_support {

void ExecOrExit(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    if (!arguments.empty()) execvp(argv[0], argv.data());
    _exit(127);
}

}  // namespace testing_support
