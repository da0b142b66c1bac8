// dir: a folder's entries with sizes and dates, /w wide, /s through the subfolders, /p paged.

#include <algorithm>
#include <ctime>
#include <optional>

#include "cp850/cp850.h"
#include "dos/commands/command_helpers.h"
#include "dos/commands/commands.h"
#include "dos/commands/dir_scan.h"
#include "dos/commands/dir_walk.h"
#include "dos/pager.h"
#include "dos/text_format.h"
#include "dos/volume.h"
#include "drives/attributes.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

struct Totals {
    uint64_t files = 0;  // folders too, as DOS counts them
    uint64_t bytes = 0;
};

struct SortKey {
    char key;  // N name, E extension, S size, D date, G folders first
    bool reversed;
};

struct DirOptions {
    bool paged = false, wide = false, recurse = false, bare = false, lower = false;
    uint8_t required = 0;
    uint8_t refused = drives::kHidden | drives::kSystem;
    std::vector<SortKey> order;  // empty: the folder's own order
};

// The letters after /A or /O, with or without the colon; "-" before a letter turns it round.
std::optional<std::string> SwitchLetters(std::string_view word, std::string_view allowed) {
    if (word.starts_with(':')) word.remove_prefix(1);
    for (size_t i = 0; i < word.size(); ++i) {
        if (word[i] == '-' && i + 1 < word.size() && word[i + 1] != '-') continue;
        if (allowed.find(word[i]) == std::string_view::npos) return std::nullopt;
    }
    return std::string(word);
}

uint8_t AttributeBit(char letter) {
    switch (letter) {
        case 'D':
            return drives::kDirectory;
        case 'R':
            return drives::kReadOnly;
        case 'H':
            return drives::kHidden;
        case 'A':
            return drives::kArchive;
        default:
            return drives::kSystem;
    }
}

drives::Result<DirOptions> ReadDirSwitches(const CommandWords& words) {
    DirOptions options;
    for (const std::string& s : words.switches) {
        bool off = s.starts_with('-');
        std::string_view name = std::string_view(s).substr(off ? 1 : 0);
        if (name == "P") {
            options.paged = !off;
        } else if (name == "W") {
            options.wide = !off;
        } else if (name == "S") {
            options.recurse = !off;
        } else if (name == "B") {
            options.bare = !off;
        } else if (name == "L") {
            options.lower = !off;
        } else if (!off && name.starts_with('A')) {
            auto letters = SwitchLetters(name.substr(1), "DRHAS");
            if (!letters) return drives::Error{drives::ErrorCode::InvalidSwitch, "/" + s};
            // /A alone shows every entry, hidden and system ones too.
            options.required = options.refused = 0;
            for (size_t i = 0; i < letters->size(); ++i) {
                bool negated = (*letters)[i] == '-';
                uint8_t bit = AttributeBit((*letters)[negated ? ++i : i]);
                (negated ? options.refused : options.required) |= bit;
            }
        } else if (!off && name.starts_with('O')) {
            auto letters = SwitchLetters(name.substr(1), "NESDG");
            if (!letters) return drives::Error{drives::ErrorCode::InvalidSwitch, "/" + s};
            options.order.clear();
            for (size_t i = 0; i < letters->size(); ++i) {
                bool negated = (*letters)[i] == '-';
                options.order.push_back({(*letters)[negated ? ++i : i], negated});
            }
            // /O alone: folders first, then by name.
            if (options.order.empty()) options.order = {{'G', false}, {'N', false}};
        } else {
            return drives::Error{drives::ErrorCode::InvalidSwitch, "/" + s};
        }
    }
    return options;
}

std::pair<std::string_view, std::string_view> BaseAndExtension(const std::string& name) {
    size_t dot = name.find('.');
    if (dot == std::string::npos || dot == 0) return {name, {}};
    return {std::string_view(name).substr(0, dot), std::string_view(name).substr(dot + 1)};
}

// Negative, zero or positive as `a` goes before, with, or after `b` by one key.
int CompareBy(char key, const DirEntryShown& a, const DirEntryShown& b) {
    auto [a_base, a_ext] = BaseAndExtension(a.dos_name);
    auto [b_base, b_ext] = BaseAndExtension(b.dos_name);
    switch (key) {
        case 'N':
            if (int by_base = a_base.compare(b_base)) return by_base;
            return a_ext.compare(b_ext);
        case 'E':
            return a_ext.compare(b_ext);
        case 'S':
            return a.size < b.size ? -1 : a.size > b.size;
        case 'D':
            return a.modified < b.modified ? -1 : a.modified > b.modified;
        default:  // G
            return int(b.is_directory) - int(a.is_directory);
    }
}

// Sorts a folder's entries by /O's keys; "." and ".." stay at the top.
void SortEntries(std::vector<DirEntryShown>& shown, const std::vector<SortKey>& order) {
    if (order.empty()) return;
    auto first = std::find_if(shown.begin(), shown.end(), [](const DirEntryShown& e) {
        return e.dos_name != "." && e.dos_name != "..";
    });
    std::stable_sort(first, shown.end(), [&](const DirEntryShown& a, const DirEntryShown& b) {
        for (const SortKey& key : order)
            if (int by_key = CompareBy(key.key, a, b))
                return key.reversed ? by_key > 0 : by_key < 0;
        return false;
    });
}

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

std::string EntryLine(const DirEntryShown& entry, const std::string& name) {
    std::string base = name, ext;
    if (size_t dot = base.find('.'); dot != std::string::npos && dot > 0) {
        ext = base.substr(dot + 1);
        base.resize(dot);
    }
    std::string size =
        entry.is_directory ? PadRight(" <DIR>", 14) : PadLeft(WithThousands(entry.size), 14);
    return PadRight(base, 8) + " " + PadRight(ext, 3) + size + " " + DateTimeText(entry.modified);
}

std::string WideName(const DirEntryShown& entry, const std::string& name) {
    return entry.is_directory ? "[" + name + "]" : name;
}

std::string CountLine(const Totals& totals) {
    return PadLeft(WithThousands(totals.files), 9) + " archivo(s)" +
           PadLeft(WithThousands(totals.bytes), 15) + " bytes";
}

class DirListing {
public:
    DirListing(CommandContext& context, Pager& pager, const DirOptions& options)
        : context_(context), pager_(pager), options_(options) {}

    // Lists the folder `top` and, with /s, the folders below it.
    bool List(const DirFolder& top, const std::string& pattern) {
        std::error_code error;
        DirScanRequest request{pattern, options_.recurse,
                               fs::canonical(context_.drives.DriveRoot(top.location.drive), error),
                               options_.required, options_.refused};
        if (error) request.real_drive_root.clear();
        DirWalk walk(std::move(request), top, options_.recurse ? DirWalk::DefaultThreads() : 0);
        while (auto scan = walk.Next()) {
            if (!pager_.GoOn()) return false;  // a tree with few matches prints seldom
            if (options_.bare)
                std::erase_if(scan->shown, [](const DirEntryShown& e) {
                    return e.dos_name == "." || e.dos_name == "..";
                });
            if (scan->shown.empty()) continue;
            SortEntries(scan->shown, options_.order);
            if (!(options_.bare ? PrintBare(scan->folder.location, scan->shown)
                                : Print(scan->folder.location, scan->shown)))
                return false;
        }
        return true;
    }

    const Totals& grand_totals() const { return grand_; }
    int folders_listed() const { return folders_listed_; }

private:
    std::string Shown(std::string name) const {
        return options_.lower ? drives::LowerDos(name) : name;
    }

    // /B: the names alone, each with its folder under /S.
    bool PrintBare(const drives::DosLocation& location, const std::vector<DirEntryShown>& shown) {
        ++folders_listed_;
        std::string folder = drives::DriveMap::ToDosText(location);
        if (!folder.ends_with('\\')) folder += '\\';
        for (const DirEntryShown& entry : shown)
            if (!pager_.Line(Shown(options_.recurse ? folder + entry.dos_name : entry.dos_name)))
                return false;
        return true;
    }

    bool Print(const drives::DosLocation& location, const std::vector<DirEntryShown>& shown) {
        ++folders_listed_;
        Totals totals;
        if (!pager_.Line(" Directorio de "_cp850.data() + drives::DriveMap::ToDosText(location)) ||
            !pager_.Line({}))
            return false;
        std::string row;
        int in_row = 0;
        for (const DirEntryShown& entry : shown) {
            ++totals.files;
            totals.bytes += entry.size;
            if (!options_.wide) {
                if (!pager_.Line(EntryLine(entry, Shown(entry.dos_name)))) return false;
                continue;
            }
            row += PadRight(WideName(entry, Shown(entry.dos_name)), 16);
            if (++in_row == 5) {
                if (!pager_.Line(row)) return false;
                row.clear();
                in_row = 0;
            }
        }
        if (!row.empty() && !pager_.Line(row)) return false;
        if (options_.wide && !pager_.Line({})) return false;
        if (!pager_.Line(CountLine(totals))) return false;
        if (options_.recurse && !pager_.Line({})) return false;
        grand_.files += totals.files;
        grand_.bytes += totals.bytes;
        return true;
    }

    CommandContext& context_;
    Pager& pager_;
    const DirOptions& options_;
    Totals grand_;
    int folders_listed_ = 0;
};

}  // namespace

drives::Status RunDir(CommandContext& context, const CommandWords& words) {
    auto options = ReadDirSwitches(words);
    if (!options) return options.error();
    if (drives::Status counted = CheckArgumentCount(words, 0, 1); !counted) return counted;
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
    Pager pager(context, options->paged ? context.terminal.Rows() - 1 : 0,
                "Pulse una tecla para continuar . . ."_cp850.data(), PromptAfterKey::Keep);
    std::string header = VolumeHeader(folder.drive, *volume) + "\n";
    for (size_t start = 0, end;
         !options->bare && (end = header.find('\n', start)) != std::string::npos; start = end + 1)
        if (!pager.Line(std::string_view(header).substr(start, end - start)))
            return AlreadyReported();
    DirListing listing(context, pager, *options);
    if (!listing.List(DirFolder{folder, *host}, pattern)) return AlreadyReported();
    if (listing.folders_listed() == 0) {
        pager.Line("No se encontró el archivo"_cp850);
        return AlreadyReported();
    }
    if (options->bare) return drives::Success();
    if (options->recurse) {
        if (!pager.Line("Total de archivos listados:"_cp850) ||
            !pager.Line(CountLine(listing.grand_totals())))
            return AlreadyReported();
    }
    pager.Line(PadLeft(WithThousands(volume->free_bytes), 35) + " bytes libres");
    return drives::Success();
}

}  // namespace dos
