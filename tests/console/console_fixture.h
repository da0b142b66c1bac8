#pragma once
// Runs console operations in the test process on a headless machine with a given key script.
// Program ends (EndProgram, the error report, a script that ran out, a chain) come back as a
// ProgramEnded exception instead of ending the test.

#include <gtest/gtest.h>

#include <string>

#include "console/backends/headless/headless_backend.h"
#include "console/machine.h"

struct ProgramEnded {
    console::ExitKind kind;
    int status;
    std::string host_program;
};

class ConsoleTest : public ::testing::Test {
protected:
    void Start(std::string script = {}, const std::string& capture_dir = {}) {
        console::Machine& m = console::Machine::Get();
        m.exit_hook = [](console::ExitKind kind, int status, const std::string& program) {
            throw ProgramEnded{kind, status, program};
        };
        m.StartWith(console::MakeHeadlessBackendWithScript(std::move(script)), "test", capture_dir);
    }
    void SetUp() override { Start(); }
    console::Machine& machine() { return console::Machine::Get(); }
    double Now() { return machine().backend().Now(); }
    uint8_t Pixel(int x, int y) { return machine().screen.Pixel(x, y); }
};
