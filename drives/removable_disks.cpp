#include "drives/removable_disks.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "cp850/cp850.h"
#include "drives/disk_swap.h"
#include "drives/dos_directory.h"
#include "drives/old_diskcopy_leftovers.h"
#include "drives/staged_file.h"

namespace fs = std::filesystem;

namespace drives {

namespace {

constexpr const char* kInsertedFile = ".inserted-disk";

// The disk the drive's folder says is in the drive, whether or not it is there.
std::string RememberedDisk(const fs::path& drive_folder) {
    std::ifstream in(drive_folder / kInsertedFile);
    std::string remembered;
    std::getline(in, remembered);
    return remembered;
}

// The disks of the folder, by name; `old_leftovers` tells whether an earlier version's diskcopy
// left anything.
std::vector<std::string> ListDiskFolders(const fs::path& drive_folder, bool& old_leftovers) {
    DriveFolderLock listing(drive_folder, DriveFolderLock::Kind::Shared);
    std::vector<std::string> disks;
    std::error_code error;
    for (fs::directory_iterator it(drive_folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        std::error_code type_error;
        old_leftovers = old_leftovers || IsOldDiskcopyLeftover(name);
        if (!name.empty() && name[0] != '.' && it->is_directory(type_error)) disks.push_back(name);
    }
    std::sort(disks.begin(), disks.end());
    return disks;
}

}  // namespace

std::vector<std::string> ListDisks(const fs::path& drive_folder) {
    // A disk that a killed format, unformat or diskcopy left half-swapped is put right first,
    // so that it is never missing from the list.
    FinishInterruptedSwaps(drive_folder);
    bool old_leftovers = false;
    std::vector<std::string> disks = ListDiskFolders(drive_folder, old_leftovers);
    if (!old_leftovers) return disks;
    RecoverOldDiskcopy(drive_folder, RememberedDisk(drive_folder));
    return ListDiskFolders(drive_folder, old_leftovers);
}

Result<std::string> MakeBlankDisk(const fs::path& drive_folder) {
    std::vector<std::string> disks = ListDisks(drive_folder);
    for (int n = 1;; ++n) {
        std::string name = "DISCO" + std::to_string(n);
        if (std::find(disks.begin(), disks.end(), name) != disks.end()) continue;
        std::error_code error;
        fs::create_directories(drive_folder / name, error);
        if (error) return HostFailure(error, name);
        return name;
    }
}

std::string ReadInsertedDisk(const fs::path& drive_folder) {
    std::vector<std::string> disks = ListDisks(drive_folder);
    std::string remembered = RememberedDisk(drive_folder);
    if (std::find(disks.begin(), disks.end(), remembered) != disks.end()) return remembered;
    if (!disks.empty()) return disks.front();
    auto made = MakeBlankDisk(drive_folder);
    return made ? *made : std::string();
}

Status WriteInsertedDisk(const fs::path& drive_folder, const std::string& disk) {
    std::error_code error;
    fs::create_directories(drive_folder, error);
    // Replaced whole: a kill half-way must not leave an empty note, which would make the
    // drive show another disk as inserted.
    std::string dos_text = cp850::FromUtf8((drive_folder / kInsertedFile).string());
    auto staged = StagedFile::Create(drive_folder, dos_text);
    if (!staged) return Error{ErrorCode::AccessDenied, dos_text};
    std::string line = disk + "\n";
    if (write(staged->fd(), line.data(), line.size()) != ssize_t(line.size()))
        return Error{ErrorCode::AccessDenied, dos_text};
    return staged->Commit(drive_folder / kInsertedFile);
}

}  // namespace drives
