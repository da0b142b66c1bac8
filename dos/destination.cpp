#include "dos/destination.h"

#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

drives::Result<Destination> ResolveDestination(const drives::DriveMap& drives,
                                               std::string_view text) {
    Destination destination;
    auto location = drives.Locate(text);
    if (!location) return location.error();
    destination.folder = *location;
    bool folder_named = text.empty() || text.back() == '\\' ||
                        (text.size() == 2 && text[1] == ':') || location->components.empty();
    if (!folder_named && !drives::HasWildcards(location->components.back())) {
        auto host = drives.ToHost(*location);
        if (!host) return host.error();
        std::error_code error;
        folder_named = fs::is_directory(*host, error);
    }
    if (!folder_named) {
        destination.name = location->components.back();
        destination.folder.components.pop_back();
    }
    destination.is_folder = folder_named;
    auto host_folder = drives.ToHost(destination.folder);
    if (!host_folder) return host_folder.error();
    std::error_code error;
    if (!fs::is_directory(*host_folder, error))
        return drives::Error{drives::ErrorCode::PathNotFound,
                             drives::DriveMap::ToDosText(destination.folder)};
    destination.host_folder = *host_folder;
    return destination;
}

std::string Destination::DosTarget(const std::string& source_dos_name) const {
    drives::DosLocation location = folder;
    if (is_folder)
        location.components.push_back(source_dos_name);
    else if (drives::HasWildcards(name))
        location.components.push_back(drives::ApplyRenamePattern(name, source_dos_name));
    else
        location.components.push_back(name);
    return drives::DriveMap::ToDosText(location);
}

fs::path Destination::HostTarget(const std::string& source_dos_name) const {
    std::string wanted_dos = is_folder ? source_dos_name
                             : drives::HasWildcards(name)
                                 ? drives::ApplyRenamePattern(name, source_dos_name)
                                 : name;
    if (auto existing = drives::FindHostName(host_folder, wanted_dos))
        return host_folder / *existing;
    return host_folder / drives::DosNameToHost(wanted_dos);
}

}  // namespace dos
