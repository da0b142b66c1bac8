// md, rd and deltree: making and removing folders.

#include <unistd.h>

#include <algorithm>

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/file_match.h"
#include "drives/attributes.h"
#include "drives/disk_space.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

// Whether `location` is the current directory of its drive or a folder above it, which DOS
// never removes from under itself. Compared as host folders, so that every name of a folder
// (its long name, its ~N short name, "." or a relative path) counts alike.
bool HoldsCurrentDirectory(const drives::DriveMap& drives, const drives::DosLocation& location) {
    auto current = drives.ToHost(std::string(1, location.drive) + ":.");
    auto named = drives.ToHost(location);
    if (!current || !named) return false;
    fs::path current_path = current->lexically_normal(), named_path = named->lexically_normal();
    auto [named_end, current_at] = std::mismatch(named_path.begin(), named_path.end(),
                                                 current_path.begin(), current_path.end());
    return named_end == named_path.end() ||
           (std::next(named_end) == named_path.end() && named_end->empty());
}

// Removes a tree without following links out of it; stops between entries on Ctrl+C.
bool RemoveTree(CommandContext& context, const fs::path& path, std::error_code& error) {
    if (context.terminal.TakeBreakRequest()) return false;
    if (!fs::is_symlink(fs::symlink_status(path, error)) && fs::is_directory(path, error)) {
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (!RemoveTree(context, it->path(), error)) return false;
        if (error) return false;
    }
    fs::remove(path, error);
    if (!error) drives::ForgetDosAttributes(path);
    return !error;
}

}  // namespace

drives::Status RunMakeDirectory(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingParameter, {}};
    int failures = 0;
    for (const std::string& argument : words.arguments) {
        auto location = context.drives.Locate(argument);
        if (!location) {
            context.Report(location.error());
            ++failures;
            continue;
        }
        if (location->components.empty() || !drives::IsValidDosName(location->components.back())) {
            context.Report({drives::ErrorCode::InvalidName, argument});
            ++failures;
            continue;
        }
        auto host = context.drives.ToHost(*location);
        std::error_code error;
        // A new folder takes a cluster for its first entries.
        if (!host || fs::exists(fs::symlink_status(*host, error)) ||
            !fs::is_directory(host->parent_path(), error) ||
            !drives::CheckRoomFor(context.drives, location->drive, *host, 1, {}) ||
            !fs::create_directory(*host, error)) {
            context.Tell("No se puede crear el directorio - "_cp850.data() +
                         drives::DriveMap::ToDosText(*location));
            ++failures;
            continue;
        }
        drives::ForgetDosAttributes(*host);  // a new folder has no attributes of its own
        context.StampWithDosClock(*host);
    }
    return failures ? AlreadyReported() : drives::Success();
}

drives::Status RunRemoveDirectory(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingParameter, {}};
    auto location = context.drives.Locate(words.arguments[0]);
    if (!location) return location.error();
    if (HoldsCurrentDirectory(context.drives, *location)) {
        context.terminal.WriteLine("No se puede eliminar el directorio actual"_cp850);
        return AlreadyReported();
    }
    auto host = context.drives.ToHost(*location);
    std::error_code error;
    bool is_folder =
        host && !fs::is_symlink(fs::symlink_status(*host, error)) && fs::is_directory(*host, error);
    // Listing the folder first takes away what killed writers left in it, which DOS never saw.
    auto entries = is_folder ? drives::ListDosEntries(*host)
                             : drives::Result<std::vector<drives::DosEntry>>(
                                   drives::Error{drives::ErrorCode::PathNotFound, {}});
    if (!entries || !entries->empty() || rmdir(host->c_str()) != 0) {
        context.Tell("Ruta no válida, no es un directorio o el directorio no está vacío"_cp850);
        return AlreadyReported();
    }
    drives::ForgetDosAttributes(*host);
    return drives::Success();
}

drives::Status RunDeltree(CommandContext& context, const CommandWords& words) {
    if (words.arguments.empty()) return drives::Error{drives::ErrorCode::MissingParameter, {}};
    bool unasked = words.HasSwitch("Y");
    int failures = 0;
    for (const std::string& argument : words.arguments) {
        auto named = context.drives.Locate(argument);
        if (named && named->components.empty()) {
            context.Tell("No se puede eliminar la raíz de una unidad - "_cp850.data() +
                         drives::DriveMap::ToDosText(*named));
            ++failures;
            continue;
        }
        MatchRequest request;
        request.include_hidden = true;
        request.include_directories = true;
        request.folder_means_contents = false;
        auto match = MatchEntries(context.drives, argument, request);
        if (!match) {
            context.Report(match.error());
            ++failures;
            continue;
        }
        if (match->entries.empty()) {
            context.Report({drives::ErrorCode::FileNotFound, argument});
            ++failures;
            continue;
        }
        for (const MatchedEntry& entry : match->entries) {
            std::string dos_text = EntryDosText(*match, entry);
            drives::DosLocation location = match->folder;
            location.components.push_back(entry.dos_name);
            if (entry.is_directory && HoldsCurrentDirectory(context.drives, location)) {
                context.Tell("No se puede eliminar el directorio actual - "_cp850.data() +
                             dos_text);
                ++failures;
                continue;
            }
            if (!unasked) {
                std::string question =
                    entry.is_directory
                        ? "¿Eliminar el directorio \""_cp850.data() + dos_text +
                              "\" y todos sus subdirectorios? [SN] "
                        : "¿Eliminar el archivo \""_cp850.data() + dos_text + "\"? [SN] ";
                char answer = context.Ask(question, "SN");
                if (answer == 0) return AlreadyReported();
                if (answer != 'S') continue;
            }
            context.Tell("Eliminando "_cp850.data() + dos_text + "...");
            std::error_code error;
            if (!RemoveTree(context, entry.host_path, error)) {
                if (error)
                    context.Report(drives::HostFailure(error, dos_text));
                else
                    context.terminal.WriteLine("^C");
                return AlreadyReported();
            }
        }
    }
    return failures ? AlreadyReported() : drives::Success();
}

}  // namespace dos
