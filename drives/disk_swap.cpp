#include "drives/disk_swap.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "cp850/cp850.h"
#include "drives/dos_directory.h"
#include "drives/staged_file.h"

namespace fs = std::filesystem;

namespace drives {

namespace {

constexpr std::string_view kReplacementPrefix = ".campo-reemplazo-";
constexpr std::string_view kFormatPrefix = ".campo-formato-";

Error Failure(int error_number, const fs::path& path) {
    return HostFailure(error_number, cp850::FromUtf8(path.filename().string()));
}

bool Exists(const fs::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// Opens a folder and takes its lock, unless someone holds it; -1 when busy or gone. The name
// must still lead to the folder locked, or it was renamed away meanwhile.
int LockUnheldFolder(const fs::path& path) {
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat locked {
    }, now{};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &locked) == 0 &&
        lstat(path.c_str(), &now) == 0 && locked.st_dev == now.st_dev &&
        locked.st_ino == now.st_ino)
        return fd;
    close(fd);
    return -1;
}

// The second half of a swap, from wherever it stopped: the old disk goes aside, the new one
// takes its name, and what has to go goes. `staging_name` is one of the two committed names.
Status FinishSwap(const fs::path& drive_folder, const std::string& staging_name) {
    bool keep = staging_name.starts_with(kFormatPrefix);
    std::string disk = staging_name.substr((keep ? kFormatPrefix : kReplacementPrefix).size());
    fs::path staging = drive_folder / staging_name, target = drive_folder / disk;
    fs::path discarded;
    if (Exists(target)) {
        if (keep) {
            (void)DiscardTree(staging / std::string(kKeptByFormat));  // never there but by hand
            if (rename(target.c_str(), (staging / std::string(kKeptByFormat)).c_str()) != 0)
                return Failure(errno, target);
        } else {
            discarded = drive_folder / RandomPrivateName(kDiscardPrefix);
            if (rename(target.c_str(), discarded.c_str()) != 0) return Failure(errno, target);
        }
    }
    if (keep) {
        // What the disk's earlier format kept goes for good with this one; before the new
        // disk takes its name, so that a kill here is finished by the next look like the rest.
        fs::path kept = staging / std::string(kKeptByFormat);
        RemoveLeftovers(kept);
        if (Status gone = DiscardTree(kept / std::string(kKeptByFormat)); !gone) return gone;
    }
    if (rename(staging.c_str(), target.c_str()) != 0) return Failure(errno, target);
    std::error_code error;
    if (!discarded.empty()) fs::remove_all(discarded, error);
    return Success();
}

bool IsCommittedName(std::string_view name) {
    return name.starts_with(kReplacementPrefix) || name.starts_with(kFormatPrefix);
}

// FinishInterruptedSwaps with the drive's lock held: its maker is gone from any committed
// swap found now, since it would hold the lock otherwise.
void FinishSwapsLeftBehind(const fs::path& drive_folder) {
    std::vector<std::string> committed;
    std::error_code error;
    for (fs::directory_iterator it(drive_folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (IsCommittedName(name)) committed.push_back(std::move(name));
    }
    for (const std::string& name : committed) {
        int fd = LockUnheldFolder(drive_folder / name);
        if (fd < 0) continue;
        (void)FinishSwap(drive_folder, name);  // what fails now is tried again next time
        close(fd);
    }
}

}  // namespace

int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE  // a C library without renameat2 (the web page's) checks, then renames
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    if (Exists(to)) {
        errno = EEXIST;
        return -1;
    }
    return rename(from.c_str(), to.c_str());
}

DriveFolderLock::DriveFolderLock(const fs::path& drive_folder, Kind kind)
    : fd_(open(drive_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (fd_ < 0) return;
    while (flock(fd_, kind == Kind::Shared ? LOCK_SH : LOCK_EX) != 0 && errno == EINTR) {
    }
}

DriveFolderLock::~DriveFolderLock() {
    if (fd_ >= 0) close(fd_);
}

Result<PreparedDisk> PreparedDisk::Create(const fs::path& drive_folder) {
    std::error_code error;
    fs::create_directories(drive_folder, error);
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path path = drive_folder / RandomPrivateName(kPreparedDiskPrefix);
        if (mkdir(path.c_str(), 0755) != 0) {
            if (errno == EEXIST) continue;
            return Failure(errno, drive_folder);
        }
        // Locked at once, so that nobody takes it for the leftover of a killed process.
        int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 && flock(fd, LOCK_EX) == 0 && Exists(path))
            return PreparedDisk(drive_folder, std::move(path), fd);
        if (fd >= 0) close(fd);
    }
    return Error{ErrorCode::HostError, cp850::FromUtf8(drive_folder.string())};
}

PreparedDisk::PreparedDisk(fs::path drive_folder, fs::path path, int lock_fd)
    : drive_folder_(std::move(drive_folder)), path_(std::move(path)), lock_fd_(lock_fd) {}

PreparedDisk::PreparedDisk(PreparedDisk&& other) noexcept
    : drive_folder_(std::move(other.drive_folder_)),
      path_(std::move(other.path_)),
      lock_fd_(std::exchange(other.lock_fd_, -1)) {}

PreparedDisk::~PreparedDisk() {
    if (lock_fd_ < 0) return;
    std::error_code error;
    fs::remove_all(path_, error);
    close(lock_fd_);
}

Status PreparedDisk::Commit(const std::string& disk_host_name, OldDisk old_disk) {
    if (lock_fd_ < 0) return Error{ErrorCode::HostError, {}};
    std::string staging_name =
        std::string(old_disk == OldDisk::KeepForUnformat ? kFormatPrefix : kReplacementPrefix) +
        disk_host_name;
    DriveFolderLock turn(drive_folder_, DriveFolderLock::Kind::Exclusive);
    // A swap of this disk that a killed process left committed goes first: its name is the one
    // this swap takes.
    FinishSwapsLeftBehind(drive_folder_);
    // The point of no return: from here on the swap is finished, by this process or the next.
    if (RenameNoReplace(path_, drive_folder_ / staging_name) != 0)
        return Failure(errno, drive_folder_ / disk_host_name);
    Status finished = FinishSwap(drive_folder_, staging_name);
    close(std::exchange(lock_fd_, -1));
    return finished;
}

Status RestoreKeptDisk(const fs::path& drive_folder, const std::string& disk_host_name) {
    DriveFolderLock turn(drive_folder, DriveFolderLock::Kind::Exclusive);
    FinishSwapsLeftBehind(drive_folder);
    fs::path kept = drive_folder / disk_host_name / std::string(kKeptByFormat);
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(kept, error)))
        return Error{ErrorCode::FileNotFound, {}};
    // An earlier format's own keeping, left by a kill before that format could remove it.
    (void)DiscardTree(kept / std::string(kKeptByFormat));
    int fd = open(kept.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Failure(errno, kept);
    flock(fd, LOCK_EX);
    std::string staging_name = std::string(kReplacementPrefix) + disk_host_name;
    Status finished = Success();
    if (RenameNoReplace(kept, drive_folder / staging_name) != 0)
        finished = Failure(errno, kept);
    else
        finished = FinishSwap(drive_folder, staging_name);
    close(fd);
    return finished;
}

void FinishInterruptedSwaps(const fs::path& drive_folder) {
    bool committed = false, leftovers = false;
    std::error_code error;
    for (fs::directory_iterator it(drive_folder, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        if (IsCommittedName(name))
            committed = true;
        else if (IsLeftoverName(name))
            leftovers = true;
    }
    // A committed name seen here may be a live swap's: the lock waits for it to end.
    if (committed) {
        DriveFolderLock turn(drive_folder, DriveFolderLock::Kind::Exclusive);
        FinishSwapsLeftBehind(drive_folder);
    }
    if (leftovers) RemoveLeftovers(drive_folder);
}

}  // namespace drives
