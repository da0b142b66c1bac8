// The small commands a person at the prompt expects: ver, echo, cls, exit, cd, vol, type.

#include "cp850/cp850.h"
#include "dos/command_help.h"
#include "dos/commands/commands.h"
#include "dos/pager.h"
#include "dos/volume.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

int RunVer(CommandContext& context, const CommandWords&) {
    context.terminal.WriteLine();
    context.terminal.WriteLine(
        "Intérprete de órdenes de CampoMAX 1.0, compatible con MS-DOS 6"_cp850);
    return 0;
}

int RunHelp(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) {
        // A screenful at a time: the list is longer than the screen.
        Pager pager(context, context.terminal.Rows() - 1, "-- Más --"_cp850.data(),
                    PromptAfterKey::Erase);
        std::string list = CommandList();
        for (size_t start = 0, end; (end = list.find('\n', start)) != std::string::npos;
             start = end + 1)
            if (!pager.Line(std::string_view(list).substr(start, end - start))) return 1;
        return 0;
    }
    std::string_view help = CommandHelp(drives::UpperDos(words.arguments[0]));
    if (help.empty()) {
        context.terminal.WriteLine("No hay ayuda para esa orden"_cp850);
        return 1;
    }
    context.terminal.WriteLine(help);
    return 0;
}

int RunEcho(CommandContext& context, const CommandWords& words) {
    std::string_view text = words.tail;
    // One separator after the verb belongs to the command, not to the text.
    if (!text.empty() && (text.front() == ' ' || text.front() == '.' || text.front() == '\t'))
        text.remove_prefix(1);
    bool blank = text.find_first_not_of(" \t") == std::string_view::npos;
    if (blank && words.tail.empty()) {
        context.terminal.WriteLine(context.echo_off ? "ECHO está desactivado"_cp850
                                                    : "ECHO está activado"_cp850);
        return 0;
    }
    if (words.arguments.size() == 1 && words.tail.front() == ' ') {
        std::string setting = drives::UpperDos(words.arguments[0]);
        if (setting == "ON" || setting == "OFF") {
            context.echo_off = setting == "OFF";
            return 0;
        }
    }
    context.terminal.WriteLine(text);
    return 0;
}

int RunCls(CommandContext& context, const CommandWords&) {
    context.terminal.ClearScreen();
    return 0;
}

int RunExit(CommandContext& context, const CommandWords&) {
    context.exit_requested = true;
    return 0;
}

int RunChangeDirectory(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty() || (words.arguments.size() == 1 && words.arguments[0].size() == 2 &&
                                    words.arguments[0][1] == ':')) {
        char letter = words.arguments.empty() ? context.drives.CurrentDrive()
                                              : drives::UpperDosChar(words.arguments[0][0]);
        if (!context.drives.HasDrive(letter)) {
            context.Report({drives::ErrorCode::InvalidDrive, {}});
            return 1;
        }
        context.terminal.WriteLine(std::string(1, letter) + ":" +
                                   drives::UpperDos(context.drives.CurrentDirectory(letter)));
        return 0;
    }
    if (words.arguments.size() > 1) {
        context.terminal.WriteLine("Demasiados parámetros"_cp850);
        return 1;
    }
    drives::Status changed = context.drives.ChangeDirectory(words.arguments[0]);
    if (!changed) {
        if (changed.error().code == drives::ErrorCode::PathNotFound ||
            changed.error().code == drives::ErrorCode::FileNotFound)
            context.terminal.WriteLine("Directorio no válido"_cp850);
        else
            context.Report(changed.error());
        return 1;
    }
    return 0;
}

int RunChangeDrive(CommandContext& context, const CommandWords& words) {
    char letter = drives::UpperDosChar(words.verb[0]);
    if (!context.drives.HasDrive(letter)) {
        context.Report({drives::ErrorCode::InvalidDrive, {}});
        return 1;
    }
    // A drive that can't be read (a removable one without a disk) is not made current.
    auto root = context.drives.ToHost(std::string(1, letter) + ":\\");
    if (!root) {
        context.Report(root.error());
        return 1;
    }
    context.drives.SetCurrentDrive(letter);
    return 0;
}

int RunVol(CommandContext& context, const CommandWords& words) {
    char letter = context.drives.CurrentDrive();
    if (!words.arguments.empty()) {
        const std::string& drive = words.arguments[0];
        if (drive.size() != 2 || drive[1] != ':') {
            context.Report({drives::ErrorCode::InvalidDrive, drive});
            return 1;
        }
        letter = drives::UpperDosChar(drive[0]);
    }
    auto volume = ReadVolume(context.drives, letter);
    if (!volume) {
        context.Report(volume.error());
        return 1;
    }
    context.terminal.Write(VolumeHeader(letter, *volume));
    return 0;
}

int RunType(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) {
        context.terminal.WriteLine("Falta un parámetro obligatorio"_cp850);
        return 1;
    }
    for (const std::string& name : words.arguments) {
        auto host = context.drives.ToHost(name);
        if (!host) {
            context.Report(host.error());
            return 1;
        }
        std::error_code error;
        if (!fs::is_regular_file(*host, error)) {
            auto location = context.drives.Locate(name);
            context.Report(
                {drives::ErrorCode::FileNotFound, drives::DriveMap::ToDosText(*location)});
            return 1;
        }
        std::FILE* file = std::fopen(host->c_str(), "rb");
        if (!file) {
            context.Report({drives::ErrorCode::AccessDenied,
                            drives::DriveMap::ToDosText(*context.drives.Locate(name))});
            return 1;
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
                break;
            }
        }
        std::fclose(file);
    }
    return 0;
}

}  // namespace dos
