#pragma once
// DOS attributes where the host file system keeps no extended attributes (the browser's, some
// removable media): a small table of the drive's own, the file `.campo-attributes` at the root
// of the drive, one line "0xNN path" for each entry whose attributes differ from the default
// (archive for a file). DOS never sees the file (its name is private). attributes.cpp turns to
// the table only when the host refuses extended attributes altogether.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "drives/result.h"

namespace drives {

inline constexpr std::string_view kAttributeTableName = ".campo-attributes";

// Parsed and formatted form of a table: path below the table's folder ("/"-separated host
// spelling) to attribute byte. A line that can't be read is passed over.
std::map<std::string, uint8_t> ParseAttributeTable(std::string_view text);
std::string FormatAttributeTable(const std::map<std::string, uint8_t>& entries);

// A folder that roots a drive: files below it keep their table there.
void NoteAttributeTableRoot(const std::filesystem::path& root);

// The attributes the table holds for a host file, if it holds any.
std::optional<uint8_t> TableAttributes(const std::filesystem::path& host_path);
// Records them; `attributes` equal to the default take the entry out. Entries of files that
// are gone are dropped at the same time.
[[nodiscard]] Status WriteTableAttributes(const std::filesystem::path& host_path,
                                          uint8_t attributes, uint8_t default_attributes);

// After a host rename of `from` to `to`: the entries of `from` and of all below it go with it,
// into the table that covers `to`, and those of what stood at `to` before go.
[[nodiscard]] Status MoveTableEntries(const std::filesystem::path& from,
                                      const std::filesystem::path& to);
// Takes out the entries of `path` and of all below it (removed, or made anew).
[[nodiscard]] Status DropTableEntries(const std::filesystem::path& path);

}  // namespace drives
