#pragma once
// What format, unformat and diskcopy share: the drive named on the line, the refusal of fixed
// drives, and what a normal format keeps inside the disk until the disk's next format.

#include <optional>
#include <string>
#include <string_view>

#include "dos/command_context.h"

namespace dos {

// Kept inside the disk, out of DOS's sight, with the label the disk had.
inline constexpr std::string_view kKeptByFormat = ".campo-formateado";

// "A:" on the line; reports and gives nothing for anything else or an unknown drive.
std::optional<char> DriveArgument(CommandContext& context, const std::string& text);
// True (after saying so) when the drive is fixed: these commands change removable disks only.
bool RefuseFixed(CommandContext& context, char letter, std::string_view command);

// Empties a disk; with `keep_recoverable` what it held goes into kKeptByFormat instead, and
// what an earlier format kept goes for good.
[[nodiscard]] drives::Status EmptyDisk(const std::filesystem::path& disk, bool keep_recoverable);
// Puts back what the last normal format kept, label included; what was written since goes.
[[nodiscard]] drives::Status RestoreFormattedDisk(const std::filesystem::path& disk);
bool HasKeptFormat(const std::filesystem::path& disk);

}  // namespace dos
