#pragma once
// DOS attributes of a host file, kept in its `user.DOSATTRIB` extended attribute as the text
// "0xNN" — the convention that other DOS-compatible tools on Unix share — or, where the host
// keeps no extended attributes, in the drive's own table (drives/attribute_table.h).

#include <sys/types.h>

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

// Extended attributes follow a file through a rename and go with it; the table is told. Each
// does nothing where the host keeps extended attributes, and a table that can't be written
// stays as it was.
// After `from` was renamed to `to` (a folder with all it holds).
void CarryDosAttributes(const std::filesystem::path& from, const std::filesystem::path& to);
// After `path` was removed, or made anew (a new file or folder starts with the default).
void ForgetDosAttributes(const std::filesystem::path& path);
// Whether the host keeps extended attributes for `existing_path` (a file or a folder).
bool KeepsExtendedAttributes(const std::filesystem::path& existing_path);

// The calls that reach the host's extended attributes, as getxattr and setxattr answer (-1
// and errno on failure). The kernel's serve unless another set is put in, as a test puts in a
// host without extended attributes.
class ExtendedAttributeCalls {
public:
    virtual ~ExtendedAttributeCalls() = default;
    virtual ssize_t Get(const char* path, const char* name, void* value, size_t size) = 0;
    // The same for the entry `entry` of the open folder `folder_fd` (getxattrat).
    virtual ssize_t GetAt(int folder_fd, const char* entry, const char* name, void* value,
                          size_t size) = 0;
    virtual int Set(const char* path, const char* name, const void* value, size_t size) = 0;
};
// Null puts the kernel's calls back. Set before any other thread reads attributes.
void UseExtendedAttributeCalls(ExtendedAttributeCalls* calls);

}  // namespace drives
