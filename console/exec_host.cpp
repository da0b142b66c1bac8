// The installed programs' host: a chain replaces the process with the next program's file, as
// DOS loads a program over the last one, and the machine state travels in the environment. The
// next program is looked for only in the suite's own program folder: the folder of the running
// program, when it holds the folder marker (build/bin in a build tree, lib/campo installed).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "console/clock.h"
#include "console/handover_variables.h"
#include "console/program_file.h"
#include "console/program_host.h"
#include "drives/program_folder.h"

namespace console {

namespace {

namespace fs = std::filesystem;

bool IsSuiteProgramFolder(const fs::path& folder) {
    std::error_code error;
    return !folder.empty() && fs::is_regular_file(folder / kProgramFolderMarker, error);
}

void Note(const char* variable, const char* what) {
    std::fprintf(stderr, "%s: %s; se pasa por alto\n", variable, what);
}

class ExecProgramHost final : public ProgramHost {
public:
    // Each program chooses its own backend, by CAMPO_DISPLAY.
    std::unique_ptr<Backend> OpenBackend() override { return nullptr; }

    std::string CaptureFolder() override {
        const char* folder = std::getenv("CAMPO_CAPTURE");
        return folder ? folder : "";
    }

    MachineState TakeMachineState() override { return ReadMachineStateFromEnvironment(); }

    std::string CannotStart(const std::string& name) const override {
        const fs::path folder = drives::RunningProgramFolder();
        if (!IsSuiteProgramFolder(folder))
            return "los programas no están en una carpeta de programas de esta instalación.";
        const fs::path program = folder / name;
        std::error_code error;
        if (!fs::is_regular_file(program, error) || access(program.c_str(), X_OK) != 0)
            return "falta el programa " + program.string() + ".";
        return {};
    }

    std::string ProgramPlace(const std::string& name) const override {
        return (drives::RunningProgramFolder() / name).string();
    }

    void Chain(const std::string& name, std::unique_ptr<Backend>& backend,
               MachineState state) override {
        const std::string program = ProgramPlace(name);
        backend->Leave(LeaveKind::Chain);
        if (state.dos_clock)
            setenv(kClockVariable, FormatClockSetting(*state.dos_clock).c_str(), 1);
        if (!state.type_ahead.empty())
            setenv(kTypeAheadVariable, FormatTypeAhead(state.type_ahead).c_str(), 1);
        CurrentDirectories current;
        current.current_drive = state.current_drive.value_or('C');
        current.directories = std::move(state.current_directories);
        setenv(kCurrentDirectoriesVariable, FormatCurrentDirectories(current).c_str(), 1);
        std::fflush(nullptr);
        const char* argv[] = {program.c_str(), nullptr};
        execv(program.c_str(), const_cast<char* const*>(argv));
        unsetenv(kTypeAheadVariable);
        unsetenv(kCurrentDirectoriesVariable);
    }

    void End(std::unique_ptr<Backend>& backend, int status) override {
        backend->Leave(LeaveKind::Exit);
        std::fflush(nullptr);
        std::_Exit(status);
    }
};

}  // namespace

MachineState ReadMachineStateFromEnvironment() {
    MachineState state;
    state.dos_clock = ClockSettingFromEnvironment();
    if (const char* text = std::getenv(kTypeAheadVariable)) {
        if (auto keys = ParseTypeAhead(text))
            state.type_ahead = std::move(*keys);
        else
            Note(kTypeAheadVariable, "no es una lista de teclas");
        unsetenv(kTypeAheadVariable);
    }
    if (const char* text = std::getenv(kCurrentDirectoriesVariable)) {
        if (auto current = ParseCurrentDirectories(text)) {
            state.current_drive = current->current_drive;
            state.current_directories = std::move(current->directories);
        } else {
            Note(kCurrentDirectoriesVariable, "no es una lista de directorios");
        }
        unsetenv(kCurrentDirectoriesVariable);
    }
    return state;
}

ProgramHost& ExecHost() {
    static ExecProgramHost host;
    return host;
}

}  // namespace console
