#pragma once
// The files a DOS path with wildcards names: "*.TXT", "C:OBRAS\?.DAT", a folder standing for
// all its files. Wildcards pass over hidden and system files unless asked not to, as DOS does;
// a name given whole reaches them (attrib -h needs it), and links out of the drive never match.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "drives/drive_map.h"
#include "drives/result.h"

namespace dos {

struct MatchedEntry {
    std::filesystem::path host_path;
    std::string dos_name;  // upper case 8.3
    bool is_directory = false;
    uint8_t attributes = 0;
};

struct MatchRequest {
    bool include_hidden = false;        // hidden and system entries too
    bool include_directories = false;   // folders that match, besides files
    bool folder_means_contents = true;  // "OBRAS" alone stands for "OBRAS\*.*"
};

struct MatchResult {
    drives::DosLocation folder;  // where the entries are
    std::filesystem::path host_folder;
    std::string pattern;                // the name part, "*.*" when only a folder was named
    std::vector<MatchedEntry> entries;  // in the folder's order
};

// Fails only when the folder itself can't be reached; no entries is an empty list.
[[nodiscard]] drives::Result<MatchResult> MatchEntries(const drives::DriveMap& drives,
                                                       std::string_view dos_path,
                                                       const MatchRequest& request);

// The DOS text of an entry of a match: "C:\OBRAS\X.TXT".
std::string EntryDosText(const MatchResult& match, const MatchedEntry& entry);

}  // namespace dos
