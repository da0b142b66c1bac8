#pragma once
// Removable drives: the drive's host folder holds one folder a disk, and a small file beside
// them remembers which disk is in the drive, so that chained programs see the same one.

#include <filesystem>
#include <string>
#include <vector>

#include "drives/result.h"

namespace drives {

// The disk in the drive: the one remembered, else the first by name; a drive with no disks at
// all gets a blank one, as a new drive comes with a disk.
std::string ReadInsertedDisk(const std::filesystem::path& drive_folder);
[[nodiscard]] Status WriteInsertedDisk(const std::filesystem::path& drive_folder,
                                       const std::string& disk);

// The host names of the disks in the drive's folder, by name.
std::vector<std::string> ListDisks(const std::filesystem::path& drive_folder);
// Makes a blank disk with a name not yet taken ("DISCO2"), returning its host name.
[[nodiscard]] Result<std::string> MakeBlankDisk(const std::filesystem::path& drive_folder);

}  // namespace drives
