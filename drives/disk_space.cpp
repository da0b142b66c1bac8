#include "drives/disk_space.h"

#include <sys/statvfs.h>

#include <algorithm>

#include "drives/dos_directory.h"

namespace fs = std::filesystem;

namespace drives {

namespace {

constexpr uint64_t kEntryBytes = 32;

// Adds what the entries of `folder` take up to `used`, until it passes `limit`.
void AddFolder(const fs::path& folder, bool is_root, uint64_t limit, uint64_t& used) {
    uint64_t entries = 2;  // "." and ".."
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (used > limit) return;
        std::string name = it->path().filename().string();
        if (name.starts_with(kPrivatePrefix)) continue;  // a copy in progress, what format keeps
        ++entries;
        std::error_code type_error;
        fs::file_status status = it->symlink_status(type_error);
        if (fs::is_directory(status))
            AddFolder(it->path(), false, limit, used);
        else if (fs::is_regular_file(status))
            used += FloppyAllocation(it->file_size(type_error));
    }
    // The root's entries live in an area of their own; a subfolder's take clusters.
    if (!is_root) used += FloppyAllocation(entries * kEntryBytes);
}

}  // namespace

uint64_t FloppyBytesUsed(const fs::path& disk_root) {
    uint64_t used = 0;
    AddFolder(disk_root, true, kFloppyBytes, used);
    return used;
}

Result<DiskSpace> ReadDiskSpace(const DriveMap& drives, char letter) {
    auto root = drives.ToHost(std::string(1, letter) + ":\\");
    if (!root) return root.error();
    DiskSpace space;
    struct statvfs host {};
    uint64_t host_free = 0;
    if (statvfs(root->c_str(), &host) == 0) {
        host_free = uint64_t(host.f_bavail) * host.f_frsize;
        space.total_bytes = uint64_t(host.f_blocks) * host.f_frsize;
    }
    space.free_bytes = host_free;
    if (drives.IsRemovable(letter)) {
        uint64_t used = FloppyBytesUsed(*root);
        space.total_bytes = kFloppyBytes;
        space.cluster_bytes = kFloppyClusterBytes;
        // A host with less room than the disk shows (and fills) the smaller space.
        space.free_bytes = std::min(host_free, kFloppyBytes - std::min(used, kFloppyBytes));
    }
    return space;
}

Status CheckRoomFor(const DriveMap& drives, char letter, const fs::path& target, uint64_t bytes,
                    const std::string& dos_text) {
    if (!drives.IsRemovable(letter)) return Success();
    auto space = ReadDiskSpace(drives, letter);
    if (!space) return space.error();
    std::error_code error;
    uint64_t replaced = fs::is_regular_file(fs::symlink_status(target, error))
                            ? FloppyAllocation(fs::file_size(target, error))
                            : 0;
    if (FloppyAllocation(bytes) > space->free_bytes + replaced)
        return Error{ErrorCode::DiskFull, dos_text};
    return Success();
}

}  // namespace drives
