#pragma once
// What dir shows of one folder: its matching entries with sizes and dates, and for /s the
// folders to go into. Reads only the host folder and what it is given, so several folders can
// be scanned at once on different threads.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "drives/attributes.h"
#include "drives/drive_map.h"

namespace dos {

struct DirFolder {
    drives::DosLocation location;
    std::filesystem::path host;
};

struct DirEntryShown {
    std::string dos_name;
    bool is_directory = false;
    uint64_t size = 0;
    std::time_t modified = 0;
};

struct DirFolderScan {
    DirFolder folder;
    std::vector<DirEntryShown> shown;   // empty for a folder that can't be read
    std::vector<DirFolder> subfolders;  // with /s: every visible folder, matching or not
};

struct DirScanRequest {
    std::string pattern;  // upper case, "*.*" for everything
    bool recurse = false;
    std::filesystem::path
        real_drive_root;  // the drive's root with its links resolved; empty: no link is followed
    // The entries shown have every attribute of `required` and none of `refused` (dir /A); a
    // folder refused for being hidden or system is not gone into either.
    uint8_t required = 0;
    uint8_t refused = drives::kHidden | drives::kSystem;
};

DirFolderScan ScanDirFolder(const DirScanRequest& request, const DirFolder& folder);

}  // namespace dos
