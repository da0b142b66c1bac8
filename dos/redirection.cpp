#include "dos/redirection.h"

#include <fstream>

#include "cp850/cp850.h"
#include "dos/editor/editor_file.h"
#include "drives/disk_space.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsNullDevice(const std::string& dos_path) {
    std::string upper = drives::UpperDos(dos_path);
    return upper == "NUL" || upper.ends_with("\\NUL") || upper.ends_with(":NUL");
}

std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

std::optional<Redirections> ExtractRedirections(std::string_view command) {
    Redirections found;
    bool separate = false;  // a redirection stood here: the words on either side stay apart
    for (size_t i = 0; i < command.size();) {
        char c = command[i];
        if (c != '<' && c != '>') {
            if (separate && !IsBlank(c)) found.command += ' ';
            separate = false;
            found.command += c;
            ++i;
            continue;
        }
        bool output = c == '>';
        bool append = output && i + 1 < command.size() && command[i + 1] == '>';
        i += append ? 2 : 1;
        while (i < command.size() && IsBlank(command[i])) ++i;
        size_t start = i;
        while (i < command.size() && !IsBlank(command[i]) && command[i] != '<' && command[i] != '>')
            ++i;
        if (i == start) return std::nullopt;
        std::string file(command.substr(start, i - start));
        if (output) {
            found.output = std::move(file);
            found.append = append;
        } else {
            found.input = std::move(file);
        }
        separate = true;
    }
    return found;
}

std::optional<std::string> ReadRedirectedInput(CommandContext& context,
                                               const std::string& dos_path) {
    if (IsNullDevice(dos_path)) return std::string();
    auto host = context.drives.ToHost(dos_path);
    if (!host) {
        context.Report(host.error());
        return std::nullopt;
    }
    std::error_code error;
    if (!fs::is_regular_file(*host, error)) {
        context.Report({drives::ErrorCode::FileNotFound,
                        drives::DriveMap::ToDosText(*context.drives.Locate(dos_path))});
        return std::nullopt;
    }
    std::string text = ReadWhole(*host);
    if (size_t end = text.find('\x1A'); end != std::string::npos) text.resize(end);
    return text;
}

bool WriteRedirectedOutput(CommandContext& context, const std::string& dos_path,
                           const std::string& output, bool append) {
    if (IsNullDevice(dos_path)) return true;
    auto location = context.drives.Locate(dos_path);
    if (!location || location->components.empty() ||
        !drives::IsValidDosName(location->components.back())) {
        context.Report(location ? drives::Error{drives::ErrorCode::InvalidName, dos_path}
                                : location.error());
        return false;
    }
    auto host = context.drives.ToHost(*location);
    if (!host) {
        context.Report(host.error());
        return false;
    }
    std::string text;
    std::error_code error;
    if (append && fs::is_regular_file(*host, error)) {
        text = ReadWhole(*host);
        if (size_t end = text.find('\x1A'); end != std::string::npos) text.resize(end);
    }
    for (char c : output) {
        if (c == '\n') text += '\r';
        text += c;
    }
    // Written whole beside the file and renamed over it, so a failure leaves the old one.
    std::string dos_text = drives::DriveMap::ToDosText(*location);
    drives::Status saved =
        drives::CheckRoomFor(context.drives, location->drive, *host, text.size(), dos_text);
    if (saved) saved = SaveEditorFile(*host, text, dos_text);
    if (!saved) {
        context.Report(saved.error());
        return false;
    }
    context.StampWithDosClock(*host);
    return true;
}

}  // namespace dos
