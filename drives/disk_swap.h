#pragma once
// Replacing a removable disk as one step, whatever moment the process is killed at. A disk is
// a folder of its drive's folder; format, unformat and diskcopy each build the disk's new
// folder out of sight and then swap it in with renames that are ordered so that, at every
// moment, the drive's folder says which way to finish:
//
//   .campo-parcial-R          a new disk being filled; it goes if its maker died
//   .campo-reemplazo-NAME     the whole new disk NAME; the old NAME goes
//   .campo-formato-NAME       the new, empty disk NAME; the old NAME goes inside it, as what
//                             the format keeps for unformat
//
// Renaming a finished folder to one of the last two names is the point of no return; anyone
// who finds such a folder afterwards (the next command that lists the drive's disks) finishes
// the swap, unless its maker still holds the folder's lock.
//
// Swaps of one drive take turns, and a listing of its disks waits for the swap under way: the
// drive's folder is locked, exclusively for a swap and shared for a listing, so that two
// programs never interleave their renames and nobody sees a disk missing half-way.

#include <filesystem>
#include <string>
#include <string_view>

#include "drives/result.h"

namespace drives {

// Inside a disk: what its last normal format kept (the disk as it was, label included).
inline constexpr std::string_view kKeptByFormat = ".campo-formateado";

enum class OldDisk { Discard, KeepForUnformat };

// The lock on a drive's folder, held while it lives. Without a folder to lock (one that can't
// be opened) nothing is held, and the work goes on as it would alone.
class DriveFolderLock {
public:
    enum class Kind { Shared, Exclusive };
    DriveFolderLock(const std::filesystem::path& drive_folder, Kind kind);
    ~DriveFolderLock();
    DriveFolderLock(const DriveFolderLock&) = delete;
    DriveFolderLock& operator=(const DriveFolderLock&) = delete;

private:
    int fd_ = -1;
};

// A new disk's folder being filled out of sight; it goes unless committed.
class PreparedDisk {
public:
    [[nodiscard]] static Result<PreparedDisk> Create(const std::filesystem::path& drive_folder);
    PreparedDisk(PreparedDisk&& other) noexcept;
    PreparedDisk& operator=(PreparedDisk&&) = delete;
    PreparedDisk(const PreparedDisk&) = delete;
    ~PreparedDisk();

    const std::filesystem::path& path() const { return path_; }
    // Puts the folder in place as the disk `disk_host_name`.
    [[nodiscard]] Status Commit(const std::string& disk_host_name, OldDisk old_disk);

private:
    PreparedDisk(std::filesystem::path drive_folder, std::filesystem::path path, int lock_fd);
    std::filesystem::path drive_folder_, path_;
    int lock_fd_ = -1;
};

// Renames without replacing what `to` names (a folder would replace an empty one otherwise):
// 0, or -1 with errno set, EEXIST when `to` is taken. Where the host can't refuse in the rename
// itself, it looks first; the drive's lock keeps the suite's own programs from racing it.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Puts back what the disk's last normal format kept; what was written since goes.
[[nodiscard]] Status RestoreKeptDisk(const std::filesystem::path& drive_folder,
                                     const std::string& disk_host_name);

// Finishes the swaps that killed processes left half-way in a drive's folder, and removes
// what they left half-made. Swaps that a live process is making are left to it. Takes the
// drive's lock when there is anything to finish: not to be called with the lock held.
void FinishInterruptedSwaps(const std::filesystem::path& drive_folder);

}  // namespace drives
