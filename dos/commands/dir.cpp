// dir: a folder's entries with sizes and dates, /w wide, /s through the subfolders, /p paged.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "console/cp850.h"
#include "dos/attributes.h"
#include "dos/commands/commands.h"
#include "dos/dos_directory.h"
#include "dos/dos_names.h"
#include "dos/pager.h"
#include "dos/text_format.h"
#include "dos/volume.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

struct Listed {
    std::string dos_name;
    bool is_directory = false;
    uint64_t size = 0;
    std::time_t modified = 0;
};

struct Totals {
    uint64_t files = 0;
    uint64_t bytes = 0;
};

std::string DateTimeText(std::time_t when) {
    // Files of a folder mostly share their minute: the last one's text is kept.
    static thread_local std::time_t cached_minute = -1;
    static thread_local std::string cached_text;
    if (when / 60 == cached_minute) return cached_text;
    std::tm local{};
    localtime_r(&when, &local);
    cached_minute = when / 60;
    return cached_text = TwoDigits(local.tm_mday) + "/" + TwoDigits(local.tm_mon + 1) + "/" + TwoDigits(local.tm_year % 100) + "  " +
           PadLeft(std::to_string(local.tm_hour), 2) + ":" + TwoDigits(local.tm_min);
}

std::string EntryLine(const Listed& entry) {
    std::string base = entry.dos_name, ext;
    if (size_t dot = base.find('.'); dot != std::string::npos && dot > 0) {
        ext = base.substr(dot + 1);
        base.resize(dot);
    }
    std::string size = entry.is_directory ? PadRight(" <DIR>", 14) : PadLeft(WithThousands(entry.size), 14);
    return PadRight(base, 8) + " " + PadRight(ext, 3) + size + " " + DateTimeText(entry.modified);
}

std::string WideName(const Listed& entry) {
    return entry.is_directory ? "[" + entry.dos_name + "]" : entry.dos_name;
}

std::string CountLine(const Totals& totals) {
    return PadLeft(WithThousands(totals.files), 9) + " archivo(s)" + PadLeft(WithThousands(totals.bytes), 15) + " bytes";
}

class DirListing {
public:
    DirListing(CommandContext& context, Pager& pager, bool wide, bool recurse)
        : context_(context), pager_(pager), wide_(wide), recurse_(recurse) {}

    // Lists `host` (the folder at `location`) and, with /s, the folders below it.
    bool List(const DosLocation& location, const fs::path& host, const std::string& pattern) {
        auto entries = ListDosEntries(host);
        if (!entries) return true;  // a folder that can't be read is passed over
        std::vector<Listed> shown;
        if (!location.components.empty() && MatchesEverything(pattern)) {
            struct stat info {};
            std::time_t when = ::stat(host.c_str(), &info) == 0 ? info.st_mtime : 0;
            shown.push_back({".", true, 0, when});
            shown.push_back({"..", true, 0, when});
        }
        std::vector<std::pair<std::string, std::string>> folders;  // DOS name, host name
        bool everything = MatchesEverything(pattern);
        std::string path = host.string() + "/";
        const size_t folder_length = path.size();
        // Entries are looked up from the open folder, not walked to from the root each time.
        int folder_fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder_fd < 0) return true;
        for (const DosEntry& entry : *entries) {
            bool matches = everything || MatchesWildcard(pattern, entry.dos_name);
            if (!matches && !(recurse_ && entry.is_directory)) continue;
            path.resize(folder_length);
            path += entry.host_name;
            if (entry.is_link && context_.drives.LinkLeavesDrive(location.drive, path)) continue;
            struct stat info {};
            if (fstatat(folder_fd, entry.host_name.c_str(), &info, 0) != 0) continue;
            uint8_t attributes = ReadDosAttributes(path.c_str(), entry.is_directory, info.st_mode);
            if (attributes & (kHidden | kSystem)) continue;
            // Links to folders are listed but not followed, so a loop can't trap /s.
            if (recurse_ && entry.is_directory && !entry.is_link) folders.emplace_back(entry.dos_name, entry.host_name);
            if (!matches) continue;
            shown.push_back({entry.dos_name, entry.is_directory, entry.is_directory ? 0 : uint64_t(info.st_size), info.st_mtime});
        }
        close(folder_fd);
        if (!shown.empty() && !Print(location, shown)) return false;
        for (const auto& [dos_name, host_name] : folders) {
            DosLocation below = location;
            below.components.push_back(dos_name);
            if (!List(below, host / host_name, pattern)) return false;
        }
        return true;
    }

    const Totals& grand_totals() const { return grand_; }
    int folders_listed() const { return folders_listed_; }

private:
    bool Print(const DosLocation& location, const std::vector<Listed>& shown) {
        ++folders_listed_;
        Totals totals;
        if (!pager_.Line(" Directorio de "_cp850.data() + DriveMap::ToDosText(location)) || !pager_.Line({})) return false;
        std::string row;
        int in_row = 0;
        for (const Listed& entry : shown) {
            if (!entry.is_directory) {
                ++totals.files;
                totals.bytes += entry.size;
            }
            if (!wide_) {
                if (!pager_.Line(EntryLine(entry))) return false;
                continue;
            }
            row += PadRight(WideName(entry), 16);
            if (++in_row == 5) {
                if (!pager_.Line(row)) return false;
                row.clear();
                in_row = 0;
            }
        }
        if (!row.empty() && !pager_.Line(row)) return false;
        if (wide_ && !pager_.Line({})) return false;
        if (!pager_.Line(CountLine(totals))) return false;
        if (recurse_ && !pager_.Line({})) return false;
        grand_.files += totals.files;
        grand_.bytes += totals.bytes;
        return true;
    }

    CommandContext& context_;
    Pager& pager_;
    bool wide_, recurse_;
    Totals grand_;
    int folders_listed_ = 0;
};

}  // namespace

int RunDir(CommandContext& context, const CommandWords& words) {
    for (const std::string& s : words.switches) {
        if (s != "S" && s != "W" && s != "P") {
            context.terminal.WriteLine("Modificador no válido - /"_cp850.data() + s);
            return 1;
        }
    }
    if (words.arguments.size() > 1) {
        context.terminal.WriteLine("Demasiados parámetros"_cp850);
        return 1;
    }
    std::string text = words.arguments.empty() ? "" : words.arguments[0];
    // ".TXT" stands for "*.TXT".
    size_t name_start = text.find_last_of("\\:") == std::string::npos ? 0 : text.find_last_of("\\:") + 1;
    if (name_start < text.size() && text[name_start] == '.' && text.compare(name_start, std::string::npos, ".") != 0 &&
        text.compare(name_start, std::string::npos, "..") != 0)
        text.insert(name_start, 1, '*');
    auto location = context.drives.Locate(text);
    if (!location) {
        context.Report(location.error());
        return 1;
    }
    DosLocation folder = *location;
    std::string pattern = "*.*";
    bool has_pattern = !folder.components.empty() && HasWildcards(folder.components.back());
    auto host = has_pattern ? context.drives.ToHost(DosLocation{folder.drive, {}}) : context.drives.ToHost(*location);
    if (!host) {
        context.Report(host.error());
        return 1;
    }
    std::error_code error;
    if (has_pattern || (!folder.components.empty() && !fs::is_directory(*host, error))) {
        pattern = UpperDos(folder.components.back());
        // A name without an extension stands for all its extensions.
        if (pattern.find('.') == std::string::npos) pattern += ".*";
        folder.components.pop_back();
        host = context.drives.ToHost(folder);
        if (!host || !fs::is_directory(*host, error)) {
            context.Report({ErrorCode::PathNotFound, DriveMap::ToDosText(folder)});
            return 1;
        }
    }
    auto volume = ReadVolume(context.drives, folder.drive);
    if (!volume) {
        context.Report(volume.error());
        return 1;
    }
    Pager pager(context, words.HasSwitch("P") ? context.terminal.Rows() - 1 : 0,
                "Pulse una tecla para continuar . . ."_cp850.data(), false);
    std::string header = VolumeHeader(folder.drive, *volume);
    for (size_t start = 0, end; (end = header.find('\n', start)) != std::string::npos; start = end + 1)
        if (!pager.Line(std::string_view(header).substr(start, end - start))) return 1;
    bool recurse = words.HasSwitch("S");
    DirListing listing(context, pager, words.HasSwitch("W"), recurse);
    if (!pager.Line({}) || !listing.List(folder, *host, pattern)) return 1;
    if (listing.folders_listed() == 0) {
        pager.Line("No se encontró el archivo"_cp850);
        return 1;
    }
    if (recurse) {
        if (!pager.Line("Total de archivos listados:"_cp850) || !pager.Line(CountLine(listing.grand_totals())))
            return 1;
    }
    pager.Line(PadLeft(WithThousands(volume->free_bytes), 35) + " bytes libres");
    return 0;
}

}  // namespace dos
