#pragma once
// Who runs the programs of the suite. ChainProgram hands the machine to the next program and
// EndProgram ends the last one through a ProgramHost. The exec host replaces the process with
// the next program's file, as DOS loads a program over the last one; the in-process host runs
// the next program's entry in the same process (tests, and builds that have no exec).

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/keys.h"
#include "drives/drive_map.h"

namespace console {

// What a DOS machine keeps while one program starts the next. The backend keeps its own part
// (the rest of a key script, the terminal or window as it stands).
struct MachineState {
    std::optional<double> dos_clock;  // civil seconds where the DOS clock stands
    std::deque<KeyPress> type_ahead;  // keys typed and not yet read
    std::optional<char> current_drive;
    std::vector<drives::DosLocation> current_directories;  // only those below a drive's root
};

class ProgramHost {
public:
    virtual ~ProgramHost() = default;
    // At a program's start: the screen kept from the last program (null: the program chooses
    // one by CAMPO_DISPLAY), the capture folder (empty for none),
    // and what the previous program handed over (for the first, the outside settings).
    virtual std::unique_ptr<Backend> OpenBackend() = 0;
    virtual std::string CaptureFolder() = 0;
    virtual MachineState TakeMachineState() = 0;
    // Why the program of the suite called `name` (a plain name) can't be started, as the end
    // of the error report (UTF-8); empty when it can. And how the report names the program.
    virtual std::string CannotStart(const std::string& name) const = 0;
    virtual std::string ProgramPlace(const std::string& name) const = 0;
    // Starts `name` on the backend with the state. Returns only when it could not be started.
    virtual void Chain(const std::string& name, std::unique_ptr<Backend>& backend,
                       MachineState state) = 0;
    [[noreturn]] virtual void End(std::unique_ptr<Backend>& backend, int status) = 0;
};

// The host of the installed programs.
ProgramHost& ExecHost();
// The state the first program starts with: the outside settings (CAMPO_CLOCK), and what an
// exec'ing program handed over in the environment, which is taken out of it.
MachineState ReadMachineStateFromEnvironment();

// Runs the programs of a table one after another in this process. Chain and End unwind the
// running program with one of these, to the loop that runs the programs (RunProgramsInProcess).
struct ProgramChained {
    std::string next_program;
};
struct ProgramsEnded {
    int status;
};

class InProcessHost final : public ProgramHost {
public:
    InProcessHost(std::unique_ptr<Backend> backend, std::string capture_folder,
                  std::vector<std::string> program_names, MachineState first_state = {});
    std::unique_ptr<Backend> OpenBackend() override;
    std::string CaptureFolder() override { return capture_folder_; }
    MachineState TakeMachineState() override;
    std::string CannotStart(const std::string& name) const override;
    std::string ProgramPlace(const std::string& name) const override { return name; }
    [[noreturn]] void Chain(const std::string& name, std::unique_ptr<Backend>& backend,
                            MachineState state) override;
    [[noreturn]] void End(std::unique_ptr<Backend>& backend, int status) override;

private:
    std::unique_ptr<Backend> backend_;
    std::string capture_folder_;
    std::vector<std::string> program_names_;
    MachineState state_;
};

}  // namespace console
