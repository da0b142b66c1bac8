#pragma once
// What format, unformat and diskcopy share: the drive named on the line, the refusal of fixed
// drives, and the swaps of a disk's folder (drives/disk_swap.h) that format and unformat make.

#include <optional>
#include <string>
#include <string_view>

#include "dos/command_context.h"

namespace dos {

// "A:" on the line; reports and gives nothing for anything else or an unknown drive.
std::optional<char> DriveArgument(CommandContext& context, const std::string& text);
// True (after saying so) when the drive is fixed: these commands change removable disks only.
bool RefuseFixed(CommandContext& context, char letter, std::string_view command);

// Empties the disk in the drive; with `keep_recoverable` what it held is kept inside it for
// unformat instead, and what an earlier format kept goes for good.
[[nodiscard]] drives::Status EmptyDisk(CommandContext& context, char letter, bool keep_recoverable);
// Puts back what the disk's last normal format kept, label included; what was written since
// goes.
[[nodiscard]] drives::Status RestoreFormattedDisk(CommandContext& context, char letter);
bool HasKeptFormat(const std::filesystem::path& disk);

}  // namespace dos
