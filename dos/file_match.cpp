#include "dos/file_match.h"

#include "drives/attributes.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

drives::Result<MatchResult> MatchEntries(const drives::DriveMap& drives, std::string_view dos_path,
                                         const MatchRequest& request) {
    auto location = drives.Locate(dos_path);
    if (!location) return location.error();
    MatchResult match;
    match.folder = *location;
    match.pattern = "*.*";
    std::error_code error;
    bool names_folder = false;
    if (!location->components.empty() && !drives::HasWildcards(location->components.back())) {
        auto host = drives.ToHost(*location);
        if (!host) return host.error();
        names_folder = request.folder_means_contents && fs::is_directory(*host, error);
    } else if (location->components.empty()) {
        names_folder = true;
    }
    if (!names_folder) {
        match.pattern = drives::UpperDos(match.folder.components.back());
        match.folder.components.pop_back();
    }
    auto host_folder = drives.ToHost(match.folder);
    if (!host_folder) return host_folder.error();
    match.host_folder = *host_folder;
    if (!fs::is_directory(match.host_folder, error))
        return drives::Error{drives::ErrorCode::PathNotFound,
                             drives::DriveMap::ToDosText(match.folder)};

    auto entries = drives::ListDosEntries(match.host_folder);
    if (!entries) return entries.error();
    bool wildcard = drives::HasWildcards(match.pattern);
    for (drives::DosEntry& entry : *entries) {
        // DOS names alone: a host spelling is never a second way to an entry.
        bool name_matches = wildcard ? drives::MatchesWildcard(match.pattern, entry.dos_name)
                                     : entry.dos_name == match.pattern;
        if (!name_matches) continue;
        if (entry.is_directory && !request.include_directories) continue;
        fs::path host_path = match.host_folder / entry.host_name;
        // A link is matched only while it stays on the drive, as a name given whole is.
        if (entry.is_link && drives.LinkLeavesDrive(match.folder.drive, host_path)) continue;
        uint8_t attributes = drives::ReadDosAttributes(host_path);
        // A name given whole reaches a hidden file too, as attrib -h needs.
        if (wildcard && !request.include_hidden &&
            (attributes & (drives::kHidden | drives::kSystem)))
            continue;
        match.entries.push_back(
            {std::move(host_path), std::move(entry.dos_name), entry.is_directory, attributes});
    }
    return match;
}

std::string EntryDosText(const MatchResult& match, const MatchedEntry& entry) {
    drives::DosLocation location = match.folder;
    location.components.push_back(entry.dos_name);
    return drives::DriveMap::ToDosText(location);
}

}  // namespace dos
