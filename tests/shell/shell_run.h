#pragma once
// Runs etapa0 headless and looks at what it showed and ran.

#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace shell_testing {

using testing_support::Event;
using testing_support::RunResult;
using testing_support::Snapshot;

inline RunResult RunShell(const testing_support::RunOptions& options) {
    return testing_support::RunHeadless(options);
}

inline RunResult RunShell(const std::string& keys) {
    testing_support::RunOptions options;
    options.program = "etapa0";
    options.key_script = keys;
    return RunShell(options);
}

inline bool IsInstallFileCommand(const std::string& line) {
    return line == "attrib -h c:\\campo.ini" || line == "attrib +h c:\\campo.ini";
}

// The command lines the module ran, leaving out those that read the installation file.
inline std::vector<std::string> OperationCommands(const RunResult& run) {
    std::vector<std::string> out;
    for (const Event& event : run.events)
        if (event.program == "etapa0" && event.name == "RUN" && !IsInstallFileCommand(event.args))
            out.push_back(event.args);
    return out;
}

// How many times the installation file was read: each read takes its hidden attribute off.
inline int InstallFileReads(const RunResult& run) {
    int reads = 0;
    for (const Event& event : run.events)
        if (event.program == "etapa0" && event.name == "RUN" &&
            event.args == "attrib -h c:\\campo.ini")
            ++reads;
    return reads;
}

inline const Snapshot* FindSnapshot(const RunResult& run, const std::string& name) {
    for (const Snapshot& snapshot : run.snapshots)
        if (snapshot.name == name) return &snapshot;
    return nullptr;
}

// The snapshots of etapa0 in the order they were taken.
inline std::vector<Snapshot> ShellSnapshots(const RunResult& run) {
    std::vector<Snapshot> out;
    for (const Event& event : run.events)
        if (event.program == "etapa0" && event.name == "SNAPSHOT")
            if (const Snapshot* snapshot = FindSnapshot(run, event.args)) out.push_back(*snapshot);
    return out;
}

// The first snapshot taken after the first command of an operation started: the command
// screen with what the command has shown so far.
inline const Snapshot* CommandScreen(const RunResult& run) {
    bool ran = false;
    for (const Event& event : run.events) {
        if (event.program != "etapa0") continue;
        if (event.name == "RUN" && !IsInstallFileCommand(event.args)) ran = true;
        if (ran && event.name == "SNAPSHOT") return FindSnapshot(run, event.args);
    }
    return nullptr;
}

inline std::string TrimRight(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

inline bool ShowsModuleMenu(const Snapshot& s) {
    return s.TextAt(6, 10, 29) == "1.- Operaciones con archivos." &&
           s.TextAt(23, 4, 12) == "<ESC> Volver";
}
inline bool ShowsNotice(const Snapshot& s) { return s.TextAt(23, 33, 16) == "Opción no válida"; }

}  // namespace shell_testing
