#pragma once
// File operations on the host that never leave a half-written file behind: a copy is written
// out of sight beside its destination (drives/staged_file.h) and renamed into place only when
// complete.

#include <filesystem>
#include <functional>
#include <vector>

#include "drives/attributes.h"
#include "drives/result.h"

namespace dos {

// Asked between blocks of a long copy; true stops it (Ctrl+C), leaving the destination as it was.
using CancelCheck = std::function<bool()>;

// Copies one file, or the files `from` in order joined into one. The destination keeps the
// first source's modification time and gets `attributes` (the archive one, for a copy).
// `dos_text` names the destination in messages.
[[nodiscard]] drives::Status CopyHostFiles(const std::vector<std::filesystem::path>& from,
                                           const std::filesystem::path& to,
                                           const std::string& dos_text,
                                           const CancelCheck& cancelled = {},
                                           uint8_t attributes = drives::kArchive);
// Renames within the host, or copies and removes when the host can't rename across folders.
[[nodiscard]] drives::Status MoveHostFile(const std::filesystem::path& from,
                                          const std::filesystem::path& to,
                                          const std::string& dos_text);
[[nodiscard]] drives::Status RemoveHostFile(const std::filesystem::path& path,
                                            const std::string& dos_text);

}  // namespace dos
