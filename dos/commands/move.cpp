// move: files into a folder or under a new name, and a folder renamed where it stands.

#include <cerrno>
#include <cstdio>

#include "cp850/cp850.h"
#include "dos/commands/command_helpers.h"
#include "dos/commands/commands.h"
#include "dos/commands/overwrite_question.h"
#include "dos/destination.h"
#include "dos/file_match.h"
#include "dos/host_files.h"
#include "drives/attributes.h"
#include "drives/disk_space.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

bool SameFolder(const drives::DosLocation& a, const drives::DosLocation& b) {
    if (a.drive != b.drive || a.components.size() != b.components.size()) return false;
    for (size_t i = 0; i < a.components.size(); ++i)
        if (!drives::EqualsIgnoringCase(a.components[i], b.components[i])) return false;
    return true;
}

// A folder is only renamed where it is: DOS moves files, not folders.
drives::Status RenameFolderInPlace(CommandContext& context, const drives::DosLocation& source,
                                   const fs::path& source_host,
                                   const std::string& destination_text) {
    std::string source_text = drives::DriveMap::ToDosText(source);
    auto target = context.drives.Locate(destination_text);
    if (!target) return target.error();
    std::string target_text = drives::DriveMap::ToDosText(*target);
    // A refusal gets its reason on a line of its own: with two paths it rarely fits on one.
    auto line = [&](std::string_view outcome) {
        if (outcome == "ok") {
            context.Tell(source_text + " => " + target_text + " [ok]");
            return;
        }
        context.Tell(source_text + " => " + target_text + " [no movido]");
        context.Tell(std::string(outcome));
    };
    drives::DosLocation source_parent = source, target_parent = *target;
    source_parent.components.pop_back();
    if (target_parent.components.empty()) {
        line("No se puede mover un directorio a la raíz de la unidad"_cp850);
        return AlreadyReported();
    }
    target_parent.components.pop_back();
    if (!SameFolder(source_parent, target_parent)) {
        line("Un directorio solo puede cambiar de nombre en su mismo lugar"_cp850);
        return AlreadyReported();
    }
    const std::string& new_name = target->components.back();
    if (!drives::IsValidDosName(new_name)) {
        line(drives::MessageFor({drives::ErrorCode::InvalidName, new_name}));
        return AlreadyReported();
    }
    auto target_host = context.drives.ToHost(*target);
    if (!target_host) {
        line(drives::MessageFor(target_host.error()));
        return AlreadyReported();
    }
    std::error_code error;
    bool same_entry =
        fs::exists(*target_host, error) && fs::equivalent(*target_host, source_host, error);
    if (fs::exists(fs::symlink_status(*target_host, error)) && !same_entry) {
        line(drives::MessageFor({drives::ErrorCode::AlreadyExists, {}}));
        return AlreadyReported();
    }
    const fs::path renamed = source_host.parent_path() / drives::DosNameToHost(new_name);
    if (rename(source_host.c_str(), renamed.c_str()) != 0) {
        line(drives::MessageFor(drives::HostFailure(errno, {})));
        return AlreadyReported();
    }
    drives::CarryDosAttributes(source_host, renamed);
    line("ok");
    return drives::Success();
}

}  // namespace

drives::Status RunMove(CommandContext& context, const CommandWords& words) {
    for (const std::string& s : words.switches)
        if (s != "Y" && s != "-Y") return drives::Error{drives::ErrorCode::InvalidSwitch, "/" + s};
    if (drives::Status counted = CheckArgumentCount(words, 2); !counted) return counted;
    const std::string& destination_text = words.arguments.back();
    std::vector<std::string> source_texts(words.arguments.begin(), words.arguments.end() - 1);

    // A folder named alone is renamed in place.
    if (source_texts.size() == 1 && !drives::HasWildcards(source_texts[0])) {
        auto location = context.drives.Locate(source_texts[0]);
        if (!location) return location.error();
        auto host = context.drives.ToHost(*location);
        std::error_code error;
        if (host && !location->components.empty() && fs::is_directory(*host, error))
            return RenameFolderInPlace(context, *location, *host, destination_text);
    }

    struct Item {
        MatchedEntry entry;
        std::string dos_text;
        char drive;
    };
    std::vector<Item> items;
    for (const std::string& text : source_texts) {
        auto match = MatchEntries(context.drives, text, {.folder_means_contents = false});
        if (!match) return match.error();
        if (match->entries.empty()) {
            return drives::Error{drives::ErrorCode::FileNotFound,
                                 drives::DriveMap::ToDosText(*context.drives.Locate(text))};
        }
        for (MatchedEntry& entry : match->entries)
            items.push_back({entry, EntryDosText(*match, entry), match->folder.drive});
    }
    auto destination = ResolveDestination(context.drives, destination_text);
    if (!destination) return destination.error();
    if (!destination->is_folder && items.size() > 1 && !drives::HasWildcards(destination->name)) {
        context.terminal.WriteLine("No se pueden mover varios archivos a un solo archivo"_cp850);
        return AlreadyReported();
    }
    if (!destination->is_folder && !drives::HasWildcards(destination->name) &&
        !drives::IsValidDosName(destination->name)) {
        return drives::Error{drives::ErrorCode::InvalidName, destination->name};
    }
    OverwriteQuestion overwrite(context, words);
    int failures = 0;
    for (const Item& item : items) {
        if (context.terminal.TakeBreakRequest()) {
            context.terminal.WriteLine("^C");
            return AlreadyReported();
        }
        fs::path target = destination->HostTarget(item.entry.dos_name);
        std::string target_text = destination->DosTarget(item.entry.dos_name);
        std::string arrow = item.dos_text + " => " + target_text;
        std::error_code error;
        if (fs::exists(fs::symlink_status(target, error))) {
            if (fs::equivalent(target, item.entry.host_path, error)) {
                context.Tell(arrow + " [no se puede mover un archivo sobre sí mismo]"_cp850.data());
                ++failures;
                continue;
            }
            // A read-only, hidden or system file is never replaced, as DOS refuses to.
            if (fs::is_directory(target, error) ||
                (drives::ReadDosAttributes(target) &
                 (drives::kReadOnly | drives::kHidden | drives::kSystem))) {
                context.Tell(arrow + " [" +
                             drives::MessageFor({drives::ErrorCode::AccessDenied, {}}) + "]");
                ++failures;
                continue;
            }
            OverwriteAnswer answer = overwrite.Ask(target_text);
            if (answer == OverwriteAnswer::Cancel) return AlreadyReported();
            if (answer == OverwriteAnswer::No) continue;
        }
        // A file carried onto another disk must fit there; within one disk it takes no more.
        std::error_code size_error;
        drives::Status moved =
            item.drive == destination->folder.drive
                ? drives::Success()
                : drives::CheckRoomFor(context.drives, destination->folder.drive, target,
                                       fs::file_size(item.entry.host_path, size_error),
                                       target_text);
        if (moved) moved = MoveHostFile(item.entry.host_path, target, target_text);
        context.Tell(arrow + " [" +
                     (moved ? std::string("ok") : drives::MessageFor({moved.error().code, {}})) +
                     "]");
        if (!moved) ++failures;
    }
    return failures ? AlreadyReported() : drives::Success();
}

}  // namespace dos
