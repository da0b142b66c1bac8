#include "dos/redirection.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cp850/cp850.h"
#include "dos/editor/editor_file.h"
#include "drives/attributes.h"
#include "drives/disk_space.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsNullDevice(const std::string& dos_path) {
    std::string upper = drives::UpperDos(dos_path);
    return upper == "NUL" || upper.ends_with("\\NUL") || upper.ends_with(":NUL");
}

// Appends after the text of a DOS file: an end-of-file mark (Ctrl+Z) and what follows it go.
drives::Status AppendToFile(const fs::path& host, const std::string& text,
                            const std::string& dos_text) {
    auto failure = [&](int error_number) { return drives::HostFailure(error_number, dos_text); };
    if (drives::ReadDosAttributes(host) & drives::kReadOnly)
        return drives::Error{drives::ErrorCode::AccessDenied, dos_text};
    int fd = open(host.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return failure(errno);
    off_t end = lseek(fd, 0, SEEK_END);
    char buffer[1 << 16];
    off_t at = 0;
    for (ssize_t got; at < end && (got = pread(fd, buffer, sizeof buffer, at)) > 0; at += got)
        if (const void* mark = std::memchr(buffer, '\x1A', size_t(got))) {
            end = at + (static_cast<const char*>(mark) - buffer);
            break;
        }
    int error_number = 0;
    if (ftruncate(fd, end) != 0) error_number = errno;
    for (size_t done = 0; error_number == 0 && done < text.size();) {
        ssize_t put = pwrite(fd, text.data() + done, text.size() - done, end + off_t(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) error_number = put < 0 ? errno : ENOSPC;
        if (put > 0) done += size_t(put);
    }
    if (error_number != 0) {
        // What did not fit goes, so the file keeps its old text whole.
        [[maybe_unused]] int ignored = ftruncate(fd, end);
        close(fd);
        return failure(error_number);
    }
    close(fd);
    (void)drives::WriteDosAttributes(host, drives::ReadDosAttributes(host) | drives::kArchive);
    return drives::Success();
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

std::optional<fs::path> ResolveRedirectedInput(CommandContext& context,
                                               const std::string& dos_path) {
    if (IsNullDevice(dos_path)) return fs::path();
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
    return *host;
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
    for (char c : output) {
        if (c == '\n') text += '\r';
        text += c;
    }
    std::string dos_text = drives::DriveMap::ToDosText(*location);
    std::error_code error;
    // Appending writes where the file ends, so a large file needs neither memory nor room for
    // a second copy; a new file is written whole beside and renamed in, as a save is, so a
    // failure leaves the old one.
    const bool appending = append && fs::is_regular_file(*host, error);
    uint64_t existing = appending ? fs::file_size(*host, error) : 0;
    if (error) existing = 0;
    const uint64_t final_size = text.size() + existing;
    drives::Status saved =
        drives::CheckRoomFor(context.drives, location->drive, *host, final_size, dos_text);
    if (saved)
        saved =
            appending ? AppendToFile(*host, text, dos_text) : SaveEditorFile(*host, text, dos_text);
    if (!saved) {
        context.Report(saved.error());
        return false;
    }
    context.StampWithDosClock(*host);
    return true;
}

}  // namespace dos
