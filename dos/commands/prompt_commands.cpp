// The small commands a person at the prompt expects: ver, echo, cls, exit, cd, vol, type.

#include "cp850/cp850.h"
#include "dos/commands/command_helpers.h"
#include "dos/commands/command_table.h"
#include "dos/commands/commands.h"
#include "dos/pager.h"
#include "dos/text_format.h"
#include "dos/volume.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

drives::Status RunVer(CommandContext& context, const CommandWords&) {
    context.terminal.WriteLine();
    context.terminal.WriteLine(
        "Intérprete de órdenes de CampoMAX 1.0, compatible con MS-DOS 6"_cp850);
    return drives::Success();
}

drives::Status RunHelp(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) {
        // A screenful at a time: the list is longer than the screen.
        Pager pager(context, context.terminal.Rows() - 1, "-- Más --"_cp850.data(),
                    PromptAfterKey::Erase);
        std::string list = CommandList();
        for (size_t start = 0, end; (end = list.find('\n', start)) != std::string::npos;
             start = end + 1)
            if (!pager.Line(std::string_view(list).substr(start, end - start)))
                return AlreadyReported();
        return drives::Success();
    }
    const CommandRow* command = FindCommand(words.arguments[0]);
    if (!command) {
        context.terminal.WriteLine("No hay ayuda para esa orden"_cp850);
        return AlreadyReported();
    }
    context.terminal.WriteLine(command->help);
    return drives::Success();
}

drives::Status RunEcho(CommandContext& context, const CommandWords& words) {
    std::string_view text = words.tail;
    // One separator after the verb belongs to the command, not to the text.
    if (!text.empty() && (text.front() == ' ' || text.front() == '.' || text.front() == '\t'))
        text.remove_prefix(1);
    bool blank = text.find_first_not_of(" \t") == std::string_view::npos;
    if (blank && words.tail.empty()) {
        context.terminal.WriteLine(context.echo_off ? "ECHO está desactivado"_cp850
                                                    : "ECHO está activado"_cp850);
        return drives::Success();
    }
    if (words.arguments.size() == 1 && words.tail.front() == ' ') {
        std::string setting = drives::UpperDos(words.arguments[0]);
        if (setting == "ON" || setting == "OFF") {
            context.echo_off = setting == "OFF";
            return drives::Success();
        }
    }
    context.terminal.WriteLine(text);
    return drives::Success();
}

drives::Status RunCls(CommandContext& context, const CommandWords&) {
    context.terminal.ClearScreen();
    return drives::Success();
}

drives::Status RunExit(CommandContext& context, const CommandWords&) {
    context.exit_requested = true;
    return drives::Success();
}

drives::Status RunChangeDirectory(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty() || (words.arguments.size() == 1 && words.arguments[0].size() == 2 &&
                                    words.arguments[0][1] == ':')) {
        char letter = words.arguments.empty() ? context.drives.CurrentDrive()
                                              : drives::UpperDosChar(words.arguments[0][0]);
        if (!context.drives.HasDrive(letter))
            return drives::Error{drives::ErrorCode::InvalidDrive, {}};
        context.terminal.WriteLine(std::string(1, letter) + ":" +
                                   drives::UpperDos(context.drives.CurrentDirectory(letter)));
        return drives::Success();
    }
    if (drives::Status counted = CheckArgumentCount(words, 0, 1); !counted) return counted;
    drives::Status changed = context.drives.ChangeDirectory(words.arguments[0]);
    if (!changed) {
        if (changed.error().code == drives::ErrorCode::PathNotFound ||
            changed.error().code == drives::ErrorCode::FileNotFound) {
            context.terminal.WriteLine("Directorio no válido"_cp850);
            return AlreadyReported();
        }
        return changed.error();
    }
    return drives::Success();
}

drives::Status RunChangeDrive(CommandContext& context, const CommandWords& words) {
    char letter = drives::UpperDosChar(words.verb[0]);
    if (!context.drives.HasDrive(letter)) return drives::Error{drives::ErrorCode::InvalidDrive, {}};
    // A drive that can't be read (a removable one without a disk) is not made current.
    auto root = context.drives.ToHost(std::string(1, letter) + ":\\");
    if (!root) return root.error();
    context.drives.SetCurrentDrive(letter);
    return drives::Success();
}

drives::Status RunVol(CommandContext& context, const CommandWords& words) {
    char letter = context.drives.CurrentDrive();
    if (!words.arguments.empty()) {
        const std::string& drive = words.arguments[0];
        if (drive.size() != 2 || drive[1] != ':')
            return drives::Error{drives::ErrorCode::InvalidDrive, drive};
        letter = drives::UpperDosChar(drive[0]);
    }
    auto volume = ReadVolume(context.drives, letter);
    if (!volume) return volume.error();
    context.terminal.Write(VolumeHeader(letter, *volume));
    // Its size and free space too, so that a disk's room is seen without a listing.
    context.terminal.WriteLine();
    context.terminal.WriteLine(PadLeft(WithThousands(volume->total_bytes), 15) +
                               " bytes de espacio total en disco");
    context.terminal.WriteLine(PadLeft(WithThousands(volume->free_bytes), 15) +
                               " bytes disponibles en el disco");
    return drives::Success();
}

drives::Status RunType(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingParameter, {}};
    for (const std::string& name : words.arguments) {
        auto host = context.drives.ToHost(name);
        if (!host) return host.error();
        std::error_code error;
        if (!fs::is_regular_file(*host, error)) {
            auto location = context.drives.Locate(name);
            return drives::Error{drives::ErrorCode::FileNotFound,
                                 drives::DriveMap::ToDosText(*location)};
        }
        std::FILE* file = std::fopen(host->c_str(), "rb");
        if (!file) {
            return drives::Error{drives::ErrorCode::AccessDenied,
                                 drives::DriveMap::ToDosText(*context.drives.Locate(name))};
        }
        // Text ends at Ctrl+Z, as DOS text files do; CR LF and LF both end a line.
        char buffer[8192];
        size_t got;
        bool stop = false;
        std::string pending;
        while (!stop && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            for (size_t i = 0; i < got; ++i) {
                char c = buffer[i];
                if (c == 0x1A) {
                    stop = true;
                    break;
                }
                if (c != '\r') pending += c;
            }
            context.terminal.Write(pending);
            pending.clear();
            if (context.terminal.TakeBreakRequest()) {
                context.terminal.WriteLine("^C");
                std::fclose(file);
                return AlreadyReported();
            }
        }
        std::fclose(file);
    }
    return drives::Success();
}

}  // namespace dos
