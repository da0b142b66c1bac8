#pragma once
// How much a drive holds and has free. A removable disk holds what a 1.44 MB floppy holds:
// 2847 clusters of 512 bytes, each file taking whole clusters and each subfolder the clusters
// of its entries, 32 bytes each. A fixed drive has the host's space.

#include <cstdint>
#include <filesystem>
#include <string>

#include "drives/drive_map.h"
#include "drives/result.h"

namespace drives {

inline constexpr uint64_t kFloppyClusterBytes = 512;
inline constexpr uint64_t kFloppyClusters = 2847;
inline constexpr uint64_t kFloppyBytes = kFloppyClusters * kFloppyClusterBytes;  // 1.457.664

struct DiskSpace {
    uint64_t total_bytes = 0;
    uint64_t free_bytes = 0;
    uint64_t cluster_bytes = 0;  // 0: not known (a fixed drive)
};

// The bytes a file of `size` bytes takes up on a floppy: whole clusters.
inline uint64_t FloppyAllocation(uint64_t size) {
    return (size + kFloppyClusterBytes - 1) / kFloppyClusterBytes * kFloppyClusterBytes;
}

// What the files and folders of a floppy's root take up; the count stops a little past the
// disk's size, so a host folder far larger than a disk is not walked to its end.
uint64_t FloppyBytesUsed(const std::filesystem::path& disk_root);

[[nodiscard]] Result<DiskSpace> ReadDiskSpace(const DriveMap& drives, char letter);

// Whether a file of `bytes` bytes fits where `target` goes on drive `letter` (replacing
// `target` if it is there): Disco lleno, naming `dos_text`, when it doesn't. Only removable
// disks are counted here; on a fixed drive the host says when it is full.
[[nodiscard]] Status CheckRoomFor(const DriveMap& drives, char letter,
                                  const std::filesystem::path& target, uint64_t bytes,
                                  const std::string& dos_text);

}  // namespace drives
