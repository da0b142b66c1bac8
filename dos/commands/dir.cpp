// dir: a folder's entries with sizes and dates, /w wide, /s through the subfolders, /p paged.

#include <ctime>

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/commands/dir_scan.h"
#include "dos/commands/dir_walk.h"
#include "dos/pager.h"
#include "dos/text_format.h"
#include "dos/volume.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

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
    return cached_text = TwoDigits(local.tm_mday) + "/" + TwoDigits(local.tm_mon + 1) + "/" +
                         TwoDigits(local.tm_year % 100) + "  " +
                         PadLeft(std::to_string(local.tm_hour), 2) + ":" + TwoDigits(local.tm_min);
}

std::string EntryLine(const DirEntryShown& entry) {
    std::string base = entry.dos_name, ext;
    if (size_t dot = base.find('.'); dot != std::string::npos && dot > 0) {
        ext = base.substr(dot + 1);
        base.resize(dot);
    }
    std::string size =
        entry.is_directory ? PadRight(" <DIR>", 14) : PadLeft(WithThousands(entry.size), 14);
    return PadRight(base, 8) + " " + PadRight(ext, 3) + size + " " + DateTimeText(entry.modified);
}

std::string WideName(const DirEntryShown& entry) {
    return entry.is_directory ? "[" + entry.dos_name + "]" : entry.dos_name;
}

std::string CountLine(const Totals& totals) {
    return PadLeft(WithThousands(totals.files), 9) + " archivo(s)" +
           PadLeft(WithThousands(totals.bytes), 15) + " bytes";
}

class DirListing {
public:
    DirListing(CommandContext& context, Pager& pager, bool wide, bool recurse)
        : context_(context), pager_(pager), wide_(wide), recurse_(recurse) {}

    // Lists the folder `top` and, with /s, the folders below it.
    bool List(const DirFolder& top, const std::string& pattern) {
        std::error_code error;
        DirScanRequest request{pattern, recurse_,
                               fs::canonical(context_.drives.DriveRoot(top.location.drive), error)};
        if (error) request.real_drive_root.clear();
        DirWalk walk(std::move(request), top, recurse_ ? DirWalk::DefaultThreads() : 0);
        while (auto scan = walk.Next())
            if (!scan->shown.empty() && !Print(scan->folder.location, scan->shown)) return false;
        return true;
    }

    const Totals& grand_totals() const { return grand_; }
    int folders_listed() const { return folders_listed_; }

private:
    bool Print(const drives::DosLocation& location, const std::vector<DirEntryShown>& shown) {
        ++folders_listed_;
        Totals totals;
        if (!pager_.Line(" Directorio de "_cp850.data() + drives::DriveMap::ToDosText(location)) ||
            !pager_.Line({}))
            return false;
        std::string row;
        int in_row = 0;
        for (const DirEntryShown& entry : shown) {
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

drives::Status RunDir(CommandContext& context, const CommandWords& words) {
    for (const std::string& s : words.switches) {
        if (s != "S" && s != "W" && s != "P")
            return drives::Error{drives::ErrorCode::InvalidSwitch, "/" + s};
    }
    if (words.arguments.size() > 1) return drives::Error{drives::ErrorCode::TooManyParameters, {}};
    std::string text = words.arguments.empty() ? "" : words.arguments[0];
    // ".TXT" stands for "*.TXT".
    size_t name_start =
        text.find_last_of("\\:") == std::string::npos ? 0 : text.find_last_of("\\:") + 1;
    if (name_start < text.size() && text[name_start] == '.' &&
        text.compare(name_start, std::string::npos, ".") != 0 &&
        text.compare(name_start, std::string::npos, "..") != 0)
        text.insert(name_start, 1, '*');
    auto location = context.drives.Locate(text);
    if (!location) return location.error();
    drives::DosLocation folder = *location;
    std::string pattern = "*.*";
    bool has_pattern = !folder.components.empty() && drives::HasWildcards(folder.components.back());
    auto host = has_pattern ? context.drives.ToHost(drives::DosLocation{folder.drive, {}})
                            : context.drives.ToHost(*location);
    if (!host) return host.error();
    std::error_code error;
    if (has_pattern || (!folder.components.empty() && !fs::is_directory(*host, error))) {
        pattern = drives::UpperDos(folder.components.back());
        // A name without an extension stands for all its extensions.
        if (pattern.find('.') == std::string::npos) pattern += ".*";
        folder.components.pop_back();
        host = context.drives.ToHost(folder);
        if (!host || !fs::is_directory(*host, error)) {
            return drives::Error{drives::ErrorCode::PathNotFound,
                                 drives::DriveMap::ToDosText(folder)};
        }
    }
    auto volume = ReadVolume(context.drives, folder.drive);
    if (!volume) return volume.error();
    Pager pager(context, words.HasSwitch("P") ? context.terminal.Rows() - 1 : 0,
                "Pulse una tecla para continuar . . ."_cp850.data(), PromptAfterKey::Keep);
    std::string header = VolumeHeader(folder.drive, *volume);
    for (size_t start = 0, end; (end = header.find('\n', start)) != std::string::npos;
         start = end + 1)
        if (!pager.Line(std::string_view(header).substr(start, end - start)))
            return AlreadyReported();
    bool recurse = words.HasSwitch("S");
    DirListing listing(context, pager, words.HasSwitch("W"), recurse);
    if (!pager.Line({}) || !listing.List(DirFolder{folder, *host}, pattern))
        return AlreadyReported();
    if (listing.folders_listed() == 0) {
        pager.Line("No se encontró el archivo"_cp850);
        return AlreadyReported();
    }
    if (recurse) {
        if (!pager.Line("Total de archivos listados:"_cp850) ||
            !pager.Line(CountLine(listing.grand_totals())))
            return AlreadyReported();
    }
    pager.Line(PadLeft(WithThousands(volume->free_bytes), 35) + " bytes libres");
    return drives::Success();
}

}  // namespace dos
