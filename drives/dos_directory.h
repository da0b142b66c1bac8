#pragma once
// A host folder as DOS sees it: each entry with the DOS name it goes by.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drives/result.h"

namespace drives {

struct DosEntry {
    std::string host_name;      // UTF-8, as on the host
    std::string dos_name;       // CP850, upper case, 8.3
    bool is_directory = false;  // a link to a folder counts as one
    bool is_link = false;
};

// Host entries of the interpreter's own (a copy in progress, what a format keeps) begin with
// this and are never shown to DOS.
inline constexpr std::string_view kPrivatePrefix = ".campo-";

// The entries of a host folder in host-name order, "." and ".." left out. What killed writers
// left in the folder (drives/staged_file.h) is removed on the way.
[[nodiscard]] Result<std::vector<DosEntry>> ListDosEntries(const std::filesystem::path& host_dir);

// The host name of the entry of `host_dir` whose DOS name is `dos_name` (in any case). Host
// spellings are never a second way in: of "README.TXT" and "readme.txt" side by side, only the
// first is README.TXT, the other README~1.TXT. Nothing when no entry has that DOS name.
std::optional<std::string> FindHostName(const std::filesystem::path& host_dir,
                                        std::string_view dos_name);

// The error an errno-style failure of the host stands for, about `dos_text`.
Error HostFailure(const std::error_code& error, std::string dos_text);
inline Error HostFailure(int error_number, std::string dos_text) {
    return HostFailure(std::error_code(error_number, std::generic_category()), std::move(dos_text));
}

// Copies a folder tree with the DOS attributes of its entries (the first layout of drive C).
// `stop` is asked between entries; when it says so, the copy ends early with Reported and
// what it copied so far stays for the caller to remove.
[[nodiscard]] Status CopyTreeWithAttributes(const std::filesystem::path& from,
                                            const std::filesystem::path& to,
                                            const std::function<bool()>& stop = {});

}  // namespace drives
