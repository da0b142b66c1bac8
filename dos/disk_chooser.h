#pragma once
// The "insert a disk" step of a removable drive: the disks of the drive's folder are listed by
// name, and the person picks one, keeps the one in the drive, or makes a new blank one.

#include <optional>
#include <string>
#include <string_view>

#include "dos/command_context.h"

namespace dos {

// Shows `request` ("Inserte el disco de ORIGEN en la unidad A:") and puts the chosen disk in
// the drive. Nothing when the person cancelled.
std::optional<std::string> ChooseDisk(CommandContext& context, char letter,
                                      std::string_view request);

}  // namespace dos
