// attrib: shows or changes the read-only, archive, system and hidden attributes.

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/file_match.h"
#include "drives/attributes.h"
#include "drives/dos_names.h"

namespace dos {

namespace {

struct AttributeChange {
    uint8_t set = 0;
    uint8_t clear = 0;
};

std::string ListingLine(uint8_t attributes, const std::string& dos_text) {
    std::string line(13, ' ');
    if (attributes & drives::kArchive) line[0] = 'A';
    if (attributes & drives::kSystem) line[5] = 'S';
    if (attributes & drives::kHidden) line[6] = 'H';
    if (attributes & drives::kReadOnly) line[7] = 'R';
    return line + dos_text;
}

enum class Descend { No, IntoSubfolders };

// Applies the change to every entry the path names, descending into folders with /S.
drives::Status ApplyTo(CommandContext& context, const std::string& path,
                       const AttributeChange& change, Descend descend, bool& any_found) {
    MatchRequest request;
    request.include_hidden = true;
    request.include_directories = !drives::HasWildcards(path) && !path.empty();
    request.folder_means_contents = false;
    auto match = MatchEntries(context.drives, path.empty() ? "*.*" : path, request);
    if (!match) return match.error();
    int failures = 0;
    for (const MatchedEntry& entry : match->entries) {
        any_found = true;
        std::string dos_text = EntryDosText(*match, entry);
        if (change.set == 0 && change.clear == 0) {
            context.terminal.WriteLine(ListingLine(entry.attributes, dos_text));
            continue;
        }
        // Under a wildcard a hidden or system file is changed only by a line that also clears
        // what keeps it out of sight, as DOS does; it is named as it is passed over.
        uint8_t guarded = entry.attributes & (drives::kHidden | drives::kSystem);
        if (drives::HasWildcards(match->pattern) && (guarded & ~change.clear) != 0) {
            context.Tell(((guarded & ~change.clear) & drives::kSystem
                              ? "No se restablece el archivo de sistema "
                              : "No se restablece el archivo oculto ") +
                         dos_text);
            continue;
        }
        uint8_t changed = uint8_t((entry.attributes | change.set) & ~change.clear);
        drives::Status written = drives::WriteDosAttributes(entry.host_path, changed);
        if (!written) {
            context.Report({written.error().code, dos_text});
            ++failures;
        }
    }
    if (descend == Descend::IntoSubfolders) {
        MatchRequest folders;
        folders.include_hidden = true;
        folders.include_directories = true;
        folders.folder_means_contents = false;
        drives::DosLocation where = match->folder;
        auto subfolders =
            MatchEntries(context.drives, drives::DriveMap::ToDosText(where) + "\\*.*", folders);
        if (subfolders) {
            for (const MatchedEntry& entry : subfolders->entries) {
                if (!entry.is_directory) continue;
                if (context.terminal.TakeBreakRequest()) return AlreadyReported();
                drives::DosLocation below = where;
                below.components.push_back(entry.dos_name);
                drives::Status applied =
                    ApplyTo(context, drives::DriveMap::ToDosText(below) + "\\" + match->pattern,
                            change, Descend::IntoSubfolders, any_found);
                if (!applied) {
                    context.Report(applied.error());
                    ++failures;
                }
            }
        }
    }
    return failures ? AlreadyReported() : drives::Success();
}

}  // namespace

drives::Status RunAttrib(CommandContext& context, const CommandWords& words) {
    AttributeChange change;
    std::vector<std::string> paths;
    for (const std::string& argument : words.arguments) {
        if (argument.size() == 2 && (argument[0] == '+' || argument[0] == '-')) {
            uint8_t bit = 0;
            switch (drives::UpperDosChar(argument[1])) {
                case 'R':
                    bit = drives::kReadOnly;
                    break;
                case 'A':
                    bit = drives::kArchive;
                    break;
                case 'S':
                    bit = drives::kSystem;
                    break;
                case 'H':
                    bit = drives::kHidden;
                    break;
            }
            if (bit == 0) return drives::Error{drives::ErrorCode::InvalidParameter, argument};
            (argument[0] == '+' ? change.set : change.clear) |= bit;
            (argument[0] == '+' ? change.clear : change.set) &= uint8_t(~bit);
        } else {
            paths.push_back(argument);
        }
    }
    for (const std::string& s : words.switches) {
        if (s != "S") return drives::Error{drives::ErrorCode::InvalidSwitch, "/" + s};
    }
    if (paths.empty()) paths.emplace_back();
    int failures = 0;
    for (const std::string& path : paths) {
        bool any_found = false;
        drives::Status applied =
            ApplyTo(context, path, change,
                    words.HasSwitch("S") ? Descend::IntoSubfolders : Descend::No, any_found);
        if (!applied) {
            context.Report(applied.error());
            ++failures;
        } else if (!any_found) {
            auto location = context.drives.Locate(path);
            context.Report({drives::ErrorCode::FileNotFound,
                            location ? drives::DriveMap::ToDosText(*location) : path});
            ++failures;
        }
    }
    return failures ? AlreadyReported() : drives::Success();
}

}  // namespace dos
