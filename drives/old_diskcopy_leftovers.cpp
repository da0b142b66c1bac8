#include "drives/old_diskcopy_leftovers.h"

#include <sys/stat.h>

#include <cerrno>

#include "drives/disk_swap.h"
#include "drives/staged_file.h"

namespace fs = std::filesystem;

namespace drives {

namespace {

// The name a target disk comes back under when its own is taken: "RECUPER1", "RECUPER2"…
constexpr std::string_view kRecoveredStem = "RECUPER";

bool IsFolder(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsDiskName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
}

}  // namespace

bool IsOldDiskcopyLeftover(std::string_view host_name) {
    return host_name == kOldDiskcopyCopy || host_name == kOldDiskcopyTarget;
}

void RecoverOldDiskcopy(const fs::path& drive_folder, const std::string& inserted_disk) {
    DriveFolderLock turn(drive_folder, DriveFolderLock::Kind::Exclusive);
    const fs::path target = drive_folder / std::string(kOldDiskcopyTarget);
    if (IsFolder(target)) {
        bool back =
            IsDiskName(inserted_disk) && RenameNoReplace(target, drive_folder / inserted_disk) == 0;
        for (int n = 1; !back && n < 1000; ++n) {
            back = RenameNoReplace(target, drive_folder / (std::string(kRecoveredStem) +
                                                           std::to_string(n))) == 0;
            if (!back && errno != EEXIST && errno != ENOTEMPTY) break;
        }
        if (!back) return;  // the copy stays too, until the target disk is safe
    }
    const fs::path copy = drive_folder / std::string(kOldDiskcopyCopy);
    if (IsFolder(copy)) (void)DiscardTree(copy);
}

}  // namespace drives
