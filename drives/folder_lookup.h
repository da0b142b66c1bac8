#pragma once
// DOS names looked up many times within one command. A command that works through n files
// (copy, move, ren over wildcards) asks for n names in one folder; spelt in any case but upper
// on the host, each answer needs the whole folder's names, since an entry's ~N name depends on
// all the others. While a FolderLookupScope is open on a thread, each folder is listed once
// and its table of DOS name → host name is kept up to date from the host's notices of entries
// made, renamed and removed (by this command or anyone else), updated in place where that
// can't change another entry's name and read afresh where it can. A folder the host can't
// watch, or one on a file system that may change without notice (a network's), is listed at
// each lookup as without a scope. The tables go when the scope closes: the next command lists
// again, and removes what killed writers left (drives/staged_file.h) as any listing does.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drives {

class FolderLookupScope {
public:
    FolderLookupScope();
    ~FolderLookupScope();
    FolderLookupScope(const FolderLookupScope&) = delete;
    FolderLookupScope& operator=(const FolderLookupScope&) = delete;

private:
    bool opened_ = false;  // false inside another scope, which goes on serving
};

// The answer of the open scope for the entry of `host_dir` whose DOS name is `upper_dos_name`
// (upper case): nothing when no scope is open on this thread or it can't keep that folder, and
// then the caller lists the folder itself; otherwise the host name, or nothing when no entry
// has that DOS name.
std::optional<std::optional<std::string>> LookUpInScope(const std::filesystem::path& host_dir,
                                                        const std::string& upper_dos_name);

}  // namespace drives
