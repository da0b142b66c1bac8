#pragma once
// DOS attributes of a host file, kept in its `user.DOSATTRIB` extended attribute as the text
// "0xNN" — the convention that other DOS-compatible tools on Unix share.

#include <cstdint>
#include <filesystem>

#include "drives/result.h"

namespace drives {

inline constexpr uint8_t kReadOnly = 0x01;
inline constexpr uint8_t kHidden = 0x02;
inline constexpr uint8_t kSystem = 0x04;
inline constexpr uint8_t kDirectory = 0x10;
inline constexpr uint8_t kArchive = 0x20;

// A file without the attribute reads as archive (a folder as directory); a host file that
// can't be written reads as read-only too. The directory bit always follows the host.
uint8_t ReadDosAttributes(const std::filesystem::path& host_path);
// The same from a stat the caller already has (listings stat every entry anyway).
uint8_t ReadDosAttributes(const char* host_path, bool is_directory, unsigned mode);
// The same for the entry `name` of the open folder `folder_fd` (whose path is `host_path`'s
// folder): looked up from the folder rather than walked to from the root, where the kernel can.
uint8_t ReadDosAttributesAt(int folder_fd, const char* name, const char* host_path,
                            bool is_directory, unsigned mode);
[[nodiscard]] Status WriteDosAttributes(const std::filesystem::path& host_path, uint8_t attributes);

}  // namespace drives
