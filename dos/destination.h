#pragma once
// Where copy and move put things: a folder (named, or implied by "A:" or a final "\") or a
// name — possibly with wildcards — inside an existing folder.

#include <filesystem>
#include <string>
#include <string_view>

#include "drives/drive_map.h"
#include "drives/result.h"

namespace dos {

struct Destination {
    bool is_folder = false;
    drives::DosLocation folder;
    std::filesystem::path host_folder;
    std::string name;  // when not a folder: the name or rename pattern typed

    // The host path and DOS text of a file placed here: the entry that goes by that DOS name,
    // or a new one spelt as it, since a file DOS makes is known by its 8.3 name alone.
    std::filesystem::path HostTarget(const std::string& source_dos_name) const;
    std::string DosTarget(const std::string& source_dos_name) const;
};

[[nodiscard]] drives::Result<Destination> ResolveDestination(const drives::DriveMap& drives,
                                                             std::string_view text);

}  // namespace dos
