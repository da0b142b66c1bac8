#include "common/program_main.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "console/backends/backend_choice.h"
#include "console/command_runner.h"
#include "console/machine.h"
#include "console/program_host.h"
#include "dos/interpreter.h"

int RunProgram(const char* program_name, TrapHandler entry) {
    console::Machine& machine = console::Machine::Get();
    // A host that keeps the screen between programs hands it on; otherwise it is chosen here.
    std::unique_ptr<console::Backend> backend = machine.Host().OpenBackend();
    if (!backend) {
        console::BackendStart display = console::ChooseBackend(std::getenv("CAMPO_DISPLAY"));
        if (!display.backend) {
            std::fprintf(stderr, "CAMPO_DISPLAY: %s\n", display.refusal.c_str());
            return 1;
        }
        backend = std::move(display.backend);
    }
    machine.Start(std::move(backend), program_name);
    console::SetCommandRunner(dos::RunCommandLine);
    // The fixed point: a trap unwinds the program to here, and its handler runs in its place,
    // so nothing of the interrupted screens stays on the stack.
    TrapHandler next = entry;
    for (;;) {
        try {
            next();
            break;
        } catch (const console::KeyTrapFired& trap) {
            next = trap.handler;
        } catch (const std::exception& failure) {
            // Nothing below should throw; if it does, end through the error report.
            machine.Fail("Error interno: "_cp850.data() + cp850::FromUtf8(failure.what()));
        }
    }
    EndProgram();
}

int RunProgramsInProcess(std::span<const SuiteProgram> programs, const std::string& first,
                         std::unique_ptr<console::Backend> backend,
                         const std::string& capture_folder) {
    std::vector<std::string> names;
    for (const SuiteProgram& program : programs) names.emplace_back(program.name);
    console::InProcessHost host(std::move(backend), capture_folder, names,
                                console::ReadMachineStateFromEnvironment());
    console::Machine& machine = console::Machine::Get();
    console::ProgramHost* outer = machine.host;
    machine.host = &host;
    int status = 0;
    for (std::string next = first;;) {
        auto program = std::find_if(programs.begin(), programs.end(),
                                    [&](const SuiteProgram& p) { return next == p.name; });
        if (program == programs.end()) {  // only the first can be missing: chains are checked
            status = 1;
            break;
        }
        try {
            status = RunProgram(program->name, program->entry);
            break;
        } catch (const console::ProgramChained& chained) {
            next = chained.next_program;
        } catch (const console::ProgramsEnded& ended) {
            status = ended.status;
            break;
        }
    }
    machine.host = outer;
    return status;
}
