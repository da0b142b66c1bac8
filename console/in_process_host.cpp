// The programs of the suite in one process: a chain keeps the backend and the machine state in
// memory and unwinds the running program, so that the loop that runs the programs starts the
// next one from its beginning, as exec would.

#include <algorithm>

#include "console/program_host.h"

namespace console {

InProcessHost::InProcessHost(std::unique_ptr<Backend> backend, std::string capture_folder,
                             std::vector<std::string> program_names, MachineState first_state)
    : backend_(std::move(backend)),
      capture_folder_(std::move(capture_folder)),
      program_names_(std::move(program_names)),
      state_(std::move(first_state)) {}

std::unique_ptr<Backend> InProcessHost::OpenBackend() { return std::move(backend_); }

MachineState InProcessHost::TakeMachineState() { return std::exchange(state_, {}); }

std::string InProcessHost::CannotStart(const std::string& name) const {
    if (std::find(program_names_.begin(), program_names_.end(), name) != program_names_.end())
        return {};
    return "falta el programa " + name + ".";
}

void InProcessHost::Chain(const std::string& name, std::unique_ptr<Backend>& backend,
                          MachineState state) {
    backend_ = std::move(backend);
    state_ = std::move(state);
    throw ProgramChained{name};
}

void InProcessHost::End(std::unique_ptr<Backend>& backend, int status) {
    if (backend) backend->Leave(LeaveKind::Exit);
    backend.reset();
    throw ProgramsEnded{status};
}

}  // namespace console
