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

    // The host path and DOS text of a file placed here. `source_host_name` is kept when the
    // destination is a folder, so long host names survive a copy.
    std::filesystem::path HostTarget(const std::string& source_host_name,
                                     const std::string& source_dos_name) const;
    std::string DosTarget(const std::string& source_dos_name) const;
};

[[nodiscard]] drives::Result<Destination> ResolveDestination(const drives::DriveMap& drives,
                                                             std::string_view text);

}  // namespace dos
