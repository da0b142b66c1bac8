#include "drives/dos_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "cp850/cp850.h"
#include "drives/attributes.h"
#include "drives/dos_names.h"
#include "drives/staged_file.h"

namespace fs = std::filesystem;

namespace drives {

Result<std::vector<DosEntry>> ListDosEntries(const fs::path& host_dir) {
    DIR* dir = opendir(host_dir.c_str());
    if (!dir)
        return HostFailure(std::error_code(errno, std::generic_category()),
                           cp850::FromUtf8(host_dir.string()));
    std::vector<DosEntry> entries;
    bool leftovers = false;
    while (dirent* entry = readdir(dir)) {
        std::string_view name = entry->d_name;
        if (name.starts_with(kPrivatePrefix)) leftovers = leftovers || IsLeftoverName(name);
        if (name == "." || name == ".." || name.starts_with(kPrivatePrefix)) continue;
        DosEntry listed{std::string(name), {}, entry->d_type == DT_DIR, entry->d_type == DT_LNK};
        // Some file systems (ext2 without filetype, many network and FUSE ones) give no entry
        // types: the entry itself is looked at, never what it may point to, so that a link is
        // known as one before anything reads through it.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat own {};
            if (fstatat(dirfd(dir), entry->d_name, &own, AT_SYMLINK_NOFOLLOW) != 0) continue;
            listed.is_link = S_ISLNK(own.st_mode);
            listed.is_directory = S_ISDIR(own.st_mode);
        }
        if (listed.is_link) {
            struct stat info {};
            listed.is_directory =
                fstatat(dirfd(dir), entry->d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
        }
        entries.push_back(std::move(listed));
    }
    closedir(dir);
    // What a killed writer left here goes as soon as a command looks at the folder.
    if (leftovers) RemoveLeftovers(host_dir);
    std::sort(entries.begin(), entries.end(),
              [](const DosEntry& a, const DosEntry& b) { return a.host_name < b.host_name; });
    std::vector<std::string> host_names;
    host_names.reserve(entries.size());
    for (const DosEntry& entry : entries) host_names.push_back(entry.host_name);
    std::vector<std::string> dos_names = AssignDosNames(host_names);
    for (size_t i = 0; i < entries.size(); ++i) entries[i].dos_name = std::move(dos_names[i]);
    return entries;
}

std::optional<std::string> FindHostName(const fs::path& host_dir, std::string_view dos_name) {
    std::string typed_host = DosNameToHost(dos_name);
    std::error_code error;
    // The spelling typed is the common case and needs no listing.
    if (fs::symlink_status(host_dir / typed_host, error).type() != fs::file_type::not_found &&
        !error)
        return typed_host;
    auto entries = ListDosEntries(host_dir);
    if (!entries) return std::nullopt;
    std::string upper = UpperDos(dos_name);
    for (const DosEntry& entry : *entries)
        if (entry.dos_name == upper) return entry.host_name;
    for (const DosEntry& entry : *entries)
        if (UpperDos(HostNameToDos(entry.host_name)) == upper) return entry.host_name;
    return std::nullopt;
}

Error HostFailure(const std::error_code& error, std::string dos_text) {
    switch (error.value()) {
        case ENOENT:
            return {ErrorCode::FileNotFound, std::move(dos_text)};
        case ENOTDIR:
            return {ErrorCode::PathNotFound, std::move(dos_text)};
        case EACCES:
        case EPERM:
        case EROFS:
            return {ErrorCode::AccessDenied, std::move(dos_text)};
        case ENOSPC:
        case EDQUOT:
            return {ErrorCode::DiskFull, std::move(dos_text)};
        case EEXIST:
            return {ErrorCode::AlreadyExists, std::move(dos_text)};
        case ENOTEMPTY:
            return {ErrorCode::NotEmpty, std::move(dos_text)};
        default:
            return {ErrorCode::HostError, dos_text + " (" + cp850::FromUtf8(error.message()) + ")"};
    }
}

Status CopyTreeWithAttributes(const fs::path& from, const fs::path& to) {
    std::error_code error;
    fs::create_directories(to, error);
    if (error) return HostFailure(error, cp850::FromUtf8(to.string()));
    for (fs::recursive_directory_iterator it(from, error), end; it != end; it.increment(error)) {
        if (error) return HostFailure(error, cp850::FromUtf8(it->path().string()));
        // What the interpreter keeps for itself (a format's keeping, a copy in progress) is
        // not part of what the folder holds.
        if (it->path().filename().string().starts_with(kPrivatePrefix)) {
            it.disable_recursion_pending();
            continue;
        }
        fs::path target = to / fs::relative(it->path(), from, error);
        if (it->is_symlink()) continue;  // a template holds no links; never follow one out
        if (it->is_directory())
            fs::create_directories(target, error);
        else
            fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, error);
        if (error) return HostFailure(error, cp850::FromUtf8(target.string()));
        // A host without extended attributes still gets a usable drive, only without them.
        Status copied = WriteDosAttributes(target, ReadDosAttributes(it->path()));
        if (!copied && copied.error().code != ErrorCode::HostError) return copied;
    }
    return Success();
}

}  // namespace drives
