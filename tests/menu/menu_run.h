#pragma once
// Runs etapa-1 headless and looks at what it showed and did.

#include <sys/xattr.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless_run.h"

namespace menu_testing {

using testing_support::RunResult;
using testing_support::Snapshot;
namespace fs = std::filesystem;

inline RunResult RunMainMenu(const std::string& keys, const fs::path& drive_c = {}) {
    testing_support::RunOptions options;
    options.program = "etapa-1";
    options.key_script = keys;
    options.drive_c = drive_c;
    return testing_support::RunHeadless(options);
}

// The snapshots taken while etapa-1 ran, leaving out those of a program it chained to.
inline std::vector<Snapshot> MenuSnapshots(const RunResult& run) {
    std::vector<Snapshot> out;
    for (const auto& event : run.events) {
        if (event.name != "SNAPSHOT" || event.program != "etapa-1") continue;
        for (const Snapshot& snapshot : run.snapshots)
            if (snapshot.name == event.args) out.push_back(snapshot);
    }
    return out;
}

inline bool ShowsTitle(const Snapshot& s) {
    return s.TextAt(9, 35, 13) == "CampoMAX  1.0" && s.CharAt(3, 10) == "╔";
}
inline bool ShowsMenu(const Snapshot& s) { return s.TextAt(6, 34, 14) == "Menú principal"; }
inline bool ShowsHelp(const Snapshot& s) {
    return s.TextAt(6, 7, 29) == "AYUDA EN EL MENÚ PRINCIPAL DE";
}
inline bool ShowsNotice(const Snapshot& s) { return s.TextAt(23, 33, 16) == "Opción no válida"; }
inline bool IsBlank(const Snapshot& s) {
    for (const std::string& row : s.text)
        if (row.find_first_not_of(' ') != std::string::npos) return false;
    return true;
}

// Writes c:\campo.ini on a drive C folder, hidden as the installation leaves it.
inline void WriteInstallFile(const fs::path& drive_c, const std::string& contents) {
    fs::path ini = drive_c / "CAMPO.INI";
    fs::remove(ini);
    std::ofstream(ini, std::ios::binary) << contents;
    setxattr(ini.c_str(), "user.DOSATTRIB", "0x22", 4, 0);
}

// A program file at `dos_folder` (host spelling below drive C) that leads to the shell module,
// so that chaining to it can be seen to succeed.
inline void PlaceProgramFile(const fs::path& drive_c, const fs::path& host_path) {
    fs::create_directories((drive_c / host_path).parent_path());
    fs::copy_file(drive_c / "CAMPO/DATOS/ETAPA/ETAPA0.EXE", drive_c / host_path,
                  fs::copy_options::overwrite_existing);
}

inline std::vector<std::string> ChainPaths(const RunResult& run) {
    std::vector<std::string> out;
    for (const auto& event : run.EventsNamed("CHAIN")) out.push_back(event.args);
    return out;
}

}  // namespace menu_testing
