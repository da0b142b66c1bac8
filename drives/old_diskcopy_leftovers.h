#pragma once
// What a diskcopy of earlier versions left in a drive's folder when it was killed, before disks
// were swapped in ordered renames:
//
//   .campo-diskcopy       the copy of the source disk, whole or half made: never the only copy
//                         of anything, since the source disk is still there
//   .campo-diskcopy-old   the target disk, put aside just before the copy took its name: it may
//                         be the only copy of that disk, whole or (killed while it was being
//                         removed after the copy took its place) in part
//
// The target disk comes back under its own name where that is free, and otherwise as a disk
// of its own under a new name, so that nothing it holds is lost; the copy goes.

#include <filesystem>
#include <string>
#include <string_view>

namespace drives {

inline constexpr std::string_view kOldDiskcopyCopy = ".campo-diskcopy";
inline constexpr std::string_view kOldDiskcopyTarget = ".campo-diskcopy-old";

bool IsOldDiskcopyLeftover(std::string_view host_name);

// `inserted_disk` is the disk the drive's folder says is in the drive: the target of the
// diskcopy that was killed, as that version chose the target just before the swap. Takes the
// drive's lock (drives/disk_swap.h): not to be called with it held.
void RecoverOldDiskcopy(const std::filesystem::path& drive_folder,
                        const std::string& inserted_disk);

}  // namespace drives
