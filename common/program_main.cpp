#include "common/program_main.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "console/backends/backend_choice.h"
#include "console/command_runner.h"
#include "console/machine.h"
#include "dos/interpreter.h"

int RunProgram(const char* program_name, TrapHandler entry) {
    console::BackendStart display = console::ChooseBackend(std::getenv("CAMPO_DISPLAY"));
    if (!display.backend) {
        std::fprintf(stderr, "CAMPO_DISPLAY: %s\n", display.refusal.c_str());
        return 1;
    }
    console::Machine& machine = console::Machine::Get();
    machine.Start(std::move(display.backend), program_name);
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
