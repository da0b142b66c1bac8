#include "dos/commands/dir_scan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "drives/attributes.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace dos {

DirFolderScan ScanDirFolder(const DirScanRequest& request, const DirFolder& folder) {
    DirFolderScan scan{folder, {}, {}};
    auto entries = drives::ListDosEntries(folder.host);
    // Entries are looked up from the open folder, not walked to from the root each time.
    int folder_fd = entries ? open(folder.host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (folder_fd < 0) return scan;  // a folder that can't be read is passed over
    bool everything = drives::MatchesEverything(request.pattern);
    if (everything)
        scan.shown.reserve(entries->size() + 2);  // grown in steps, it would need half again
    auto wanted = [&](uint8_t attributes) {
        return (attributes & request.required) == request.required &&
               (attributes & request.refused) == 0;
    };
    if (!folder.location.components.empty() && everything && wanted(drives::kDirectory)) {
        struct stat info {};
        std::time_t when = fstat(folder_fd, &info) == 0 ? info.st_mtime : 0;
        scan.shown.push_back({".", true, 0, when});
        scan.shown.push_back({"..", true, 0, when});
    }
    std::string path = folder.host.string() + "/";
    const size_t folder_length = path.size();
    for (const drives::DosEntry& entry : *entries) {
        bool matches = everything || drives::MatchesWildcard(request.pattern, entry.dos_name);
        if (!matches && !(request.recurse && entry.is_directory)) continue;
        path.resize(folder_length);
        path += entry.host_name;
        if (entry.is_link && (request.real_drive_root.empty() ||
                              drives::DriveMap::LinkLeavesRoot(request.real_drive_root, path)))
            continue;
        struct stat info {};
        if (fstatat(folder_fd, entry.host_name.c_str(), &info, 0) != 0) continue;
        uint8_t attributes = drives::ReadDosAttributesAt(
            folder_fd, entry.host_name.c_str(), path.c_str(), entry.is_directory, info.st_mode);
        bool kept_out = (attributes & request.refused & (drives::kHidden | drives::kSystem)) != 0;
        // Links to folders are listed but not followed, so a loop can't trap /s.
        if (request.recurse && entry.is_directory && !entry.is_link && !kept_out) {
            DirFolder below{folder.location, folder.host / entry.host_name};
            below.location.components.push_back(entry.dos_name);
            scan.subfolders.push_back(std::move(below));
        }
        if (!matches || !wanted(attributes)) continue;
        scan.shown.push_back({entry.dos_name, entry.is_directory,
                              entry.is_directory ? 0 : uint64_t(info.st_size), info.st_mtime});
    }
    close(folder_fd);
    return scan;
}

}  // namespace dos
