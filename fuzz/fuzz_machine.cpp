#include "fuzz/fuzz_machine.h"

#include <unistd.h>

#include <cstdlib>

#include "console/backends/headless/headless_backend.h"
#include "console/command_runner.h"
#include "dos/interpreter.h"

namespace fs = std::filesystem;

fs::path PrepareFuzzDrives() {
    fs::path root = fs::temp_directory_path() / ("campo-fuzz-" + std::to_string(getpid()));
    std::error_code error;
    fs::remove_all(root, error);
    for (const char* letter : {"A", "B", "C"}) {
        fs::path folder = root / letter;
        fs::create_directories(folder);
        setenv((std::string("CAMPO_DRIVE_") + letter).c_str(), folder.c_str(), 1);
    }
    // A fixed date, so that no run depends on the host clock.
    setenv("CAMPO_CLOCK", "1994-06-15T10:00:00", 1);
    return root / "C";
}

void StartFuzzMachine() {
    console::Machine& machine = console::Machine::Get();
    machine.exit_hook = [](console::ExitKind kind, int status, const std::string&) {
        throw ProgramEnded{kind, status};
    };
    machine.StartWith(console::MakeHeadlessBackendWithScript({}), "fuzz");
    console::SetCommandRunner(dos::RunCommandLine);
}
