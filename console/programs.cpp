// Starting and ending programs, and handing lines to the command interpreter.

#include <fstream>

#include "console/command_runner.h"
#include "console/machine.h"
#include "console/program_file.h"
#include "drives/drive_map.h"

using console::EnterOperation;
using console::Machine;

namespace console {

namespace {

CommandRunner command_runner = nullptr;

// A path or message fit to be shown: a damaged installation file can make one a megabyte long.
std::string Shortened(std::string_view text) {
    constexpr size_t kLongest = 160, kKept = 60;
    if (text.size() <= kLongest) return std::string(text);
    return std::string(text.substr(0, kKept)) + "..." +
           std::string(text.substr(text.size() - kKept));
}

}  // namespace

void SetCommandRunner(CommandRunner runner) { command_runner = runner; }

}  // namespace console

int RunCommand(std::string_view command_line) {
    Machine& m = EnterOperation();
    m.capture().Event("RUN", cp850::ToUtf8(command_line));
    if (!console::command_runner) m.Fail("No hay intérprete de órdenes"_cp850.data());
    struct CommandScope {
        Machine& m;
        explicit CommandScope(Machine& machine) : m(machine) { ++m.in_command; }
        ~CommandScope() {
            --m.in_command;
            m.break_requested = false;
        }
    } scope(m);
    return console::command_runner(command_line);
}

void ChainProgram(std::string_view dos_path) {
    Machine& m = EnterOperation();
    const std::string cannot =
        "No se puede iniciar el programa "_cp850.data() + console::Shortened(dos_path) + ": ";
    drives::DriveMap& drives = drives::DriveMap::Get();
    auto location = drives.Locate(dos_path);
    if (!location) m.Fail(cannot + console::Shortened(drives::MessageFor(location.error())));
    auto host = drives.ToHost(*location);
    if (!host) m.Fail(cannot + console::Shortened(drives::MessageFor(host.error())));
    std::error_code error;
    if (!std::filesystem::is_regular_file(*host, error))
        m.Fail(cannot + "no se encuentra el archivo."_cp850.data());
    std::vector<uint8_t> head(256);
    {
        std::ifstream in(*host, std::ios::binary);  // closed again before the exec
        in.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        head.resize(size_t(in.gcount()));
    }
    auto name = console::ProgramNameFromFile(head);
    if (!name) m.Fail(cannot + "no es un programa de esta instalación."_cp850.data());
    if (std::string why = m.Host().CannotStart(*name); !why.empty())
        m.Fail(cannot + console::Shortened(cp850::FromUtf8(why)));
    m.channels.clear();
    m.capture().Event("CHAIN", cp850::ToUtf8(dos_path));
    m.Exit(console::ExitKind::Chain, 0, *name);
}

void EndProgram() { Machine::Get().Exit(console::ExitKind::End, 0); }

void EndProgramWithStatus(int exit_status) {
    Machine::Get().Exit(console::ExitKind::End, exit_status);
}

bool ScreenIsSeen() {
    Machine& m = EnterOperation();
    return m.backend().HasPerson() || m.capture().IsOpen();
}
