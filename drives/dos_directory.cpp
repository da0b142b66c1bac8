#include "drives/dos_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "cp850/cp850.h"
#include "drives/attributes.h"
#include "drives/dos_names.h"
#include "drives/folder_lookup.h"
#include "drives/staged_file.h"

namespace fs = std::filesystem;

namespace drives {

Result<std::vector<DosEntry>> ListDosEntries(const fs::path& host_dir) {
    DIR* dir = opendir(host_dir.c_str());
    if (!dir) return HostFailure(errno, cp850::FromUtf8(host_dir.string()));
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

namespace {

// Whether the entry found by `host_name` in `host_dir` is spelt so on the host. A file system
// that folds case (FAT, exFAT, some network ones) finds "readme.txt" by "README.TXT" too, and
// the kernel's FAT finds a long name by FAT's own short alias, which need not be the ~N name
// this drive gives it. Where the name in the other case finds an entry as well, that is
// folding or a case twin, and only a listing tells which; so it is for a name without
// letters, which has no other case to try.
bool SpeltSoOnTheHost(const fs::path& host_dir, const std::string& host_name) {
    std::string other_case = DosNameToHost(LowerDos(HostNameToDos(host_name)));
    struct stat other {};
    return other_case != host_name && lstat((host_dir / other_case).c_str(), &other) != 0 &&
           errno == ENOENT;
}

}  // namespace

std::optional<std::string> FindHostName(const fs::path& host_dir, std::string_view dos_name) {
    std::string upper = UpperDos(dos_name);
    // An entry spelt exactly as the upper-case 8.3 name goes by it: its case twins sort after
    // it and get ~N names. That common case needs no listing.
    if (FitsEightThree(upper) && !IsReservedDeviceName(upper)) {
        std::string host_name = DosNameToHost(upper);
        struct stat info {};
        if (HostNameToDos(host_name) == upper &&
            lstat((host_dir / host_name).c_str(), &info) == 0 &&
            SpeltSoOnTheHost(host_dir, host_name))
            return host_name;
    }
    // Other spellings need every name of the folder: within a command, listed once.
    if (auto answer = LookUpInScope(host_dir, upper)) return *answer;
    auto entries = ListDosEntries(host_dir);
    if (!entries) return std::nullopt;
    for (const DosEntry& entry : *entries)
        if (entry.dos_name == upper) return entry.host_name;
    return std::nullopt;
}

Error HostFailure(const std::error_code& error, std::string dos_text) {
    auto with = [&](ErrorCode code) { return Error{code, std::move(dos_text)}; };
    // The host's own wording is English: the failures DOS knows get DOS's words, the others
    // a Spanish phrase of their own.
    auto host_error = [&](std::string_view what) {
        std::string detail =
            dos_text.empty() ? std::string(what) : dos_text + " (" + std::string(what) + ")";
        return Error{ErrorCode::HostError, std::move(detail)};
    };
    switch (error.value()) {
        case ENOENT:
            return with(ErrorCode::FileNotFound);
        case ENOTDIR:
        case ELOOP:
            return with(ErrorCode::PathNotFound);
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ETXTBSY:
            return with(ErrorCode::AccessDenied);
        case ENOSPC:
        case EDQUOT:
            return with(ErrorCode::DiskFull);
        case EEXIST:
            return with(ErrorCode::AlreadyExists);
        case ENOTEMPTY:
            return with(ErrorCode::NotEmpty);
        case ENAMETOOLONG:
        case EILSEQ:
            return with(ErrorCode::InvalidName);
        case EIO:
            return host_error("error de lectura o escritura");
        case EFBIG:
            return host_error("archivo demasiado grande");
        case EBUSY:
            return host_error("en uso");
        case EMFILE:
        case ENFILE:
            return host_error("demasiados archivos abiertos");
        case ENOMEM:
            return host_error("memoria insuficiente");
        case EXDEV:
            return host_error("no se puede llevar de un disco a otro");
        case ECANCELED:
            return host_error("^C");
        default:
            return host_error("código "_cp850.data() + std::to_string(error.value()));
    }
}

Status CopyTreeWithAttributes(const fs::path& from, const fs::path& to,
                              const std::function<bool()>& stop) {
    std::error_code error;
    fs::create_directories(to, error);
    if (error) return HostFailure(error, cp850::FromUtf8(to.string()));
    for (fs::recursive_directory_iterator it(from, error), end; it != end; it.increment(error)) {
        if (error) return HostFailure(error, cp850::FromUtf8(it->path().string()));
        if (stop && stop()) return Error{ErrorCode::Reported, {}};
        // What the interpreter keeps for itself (a format's keeping, a copy in progress, an
        // attribute table, which the writes below remake) is not part of what the folder holds.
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
