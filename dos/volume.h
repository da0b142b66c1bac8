#pragma once
// A drive's volume: its label and serial number (kept as extended attributes of the drive's
// root folder, so they travel with a removable disk's folder) and its space.

#include <cstdint>
#include <filesystem>
#include <string>

#include "drives/drive_map.h"
#include "drives/result.h"

namespace dos {

struct VolumeInfo {
    std::string label;   // CP850, up to 11 characters; empty when the volume has none
    std::string serial;  // "1A2B-3C4D"
    uint64_t free_bytes = 0;
    uint64_t total_bytes = 0;
    uint64_t cluster_bytes = 0;  // a removable disk's allocation unit; 0 on a fixed drive
};

// Reads the volume of a drive's root; a serial is made and kept the first time one is asked.
[[nodiscard]] drives::Result<VolumeInfo> ReadVolume(const drives::DriveMap& drives, char letter);
std::string ReadVolumeLabel(const std::filesystem::path& root);
[[nodiscard]] drives::Status WriteVolumeLabel(const std::filesystem::path& root,
                                              std::string_view label);
// A fresh serial for a disk just formatted.
[[nodiscard]] drives::Status RenewVolumeSerial(const std::filesystem::path& root);
// The label text refused as a label: longer than 11 characters or with a forbidden character.
bool IsValidVolumeLabel(std::string_view label);

// The volume lines that dir, vol and label begin with.
std::string VolumeHeader(char letter, const VolumeInfo& volume);

}  // namespace dos
