#include "drives/staged_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "cp850/cp850.h"
#include "drives/attributes.h"
#include "drives/dos_directory.h"

namespace fs = std::filesystem;

namespace drives {

namespace {

std::string FdPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Gives the unnamed file `fd` the name `path`, which must not exist; false (errno set) if not.
bool LinkAs(int fd, const fs::path& path) {
    // Through /proc needs no privilege; AT_EMPTY_PATH where /proc is not mounted.
    return linkat(AT_FDCWD, FdPath(fd).c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
           (errno != EEXIST && linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0);
}

// Gives `fd` a name in `folder`; false (errno set) when the host can't link an unnamed file.
bool LinkUnnamed(int fd, const fs::path& folder, fs::path& named) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path name = folder / RandomPrivateName(kStagingPrefix);
        if (LinkAs(fd, name)) {
            named = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Removes the leftover `name` of `folder_fd` unless a live process holds its lock; a name that
// no longer leads to the entry locked is left alone.
void RemoveLeftoverAt(int folder_fd, const fs::path& folder, const char* name) {
    int fd = openat(folder_fd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat locked {
    }, now{};
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &locked) == 0 &&
        fstatat(folder_fd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(locked, now)) {
        if (S_ISDIR(locked.st_mode)) {
            std::error_code error;
            fs::remove_all(folder / name, error);
        } else {
            unlinkat(folder_fd, name, 0);
        }
    }
    close(fd);
}

}  // namespace

std::string RandomPrivateName(std::string_view prefix) {
    unsigned long long value = 0;
    if (getrandom(&value, sizeof value, 0) != sizeof value) {
        static std::atomic<unsigned long long> counter{0};
        value = (static_cast<unsigned long long>(getpid()) << 32) ^ ++counter ^
                static_cast<unsigned long long>(time(nullptr));
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", value);
    return std::string(prefix) + hex;
}

bool IsLeftoverName(std::string_view host_name) {
    // ".campo-edit.tmp" is the staging name of versions that had one fixed name.
    return host_name.starts_with(kStagingPrefix) || host_name.starts_with(kDiscardPrefix) ||
           host_name.starts_with(kPreparedDiskPrefix) || host_name == ".campo-edit.tmp";
}

void RemoveLeftovers(const fs::path& folder) {
    int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return;
    std::error_code error;
    std::vector<std::string> found;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string name = it->path().filename().string();
        if (IsLeftoverName(name)) found.push_back(std::move(name));
    }
    for (const std::string& name : found) RemoveLeftoverAt(folder_fd, folder, name.c_str());
    close(folder_fd);
}

Result<StagedFile> StagedFile::Create(const fs::path& folder, const std::string& dos_text) {
    int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) {
        flock(fd, LOCK_EX);
        return StagedFile(fd, folder, {}, dos_text);
    }
    // No unnamed files here (an old kernel, a network or FUSE file system): a random name
    // that nobody else can have made, locked before anything is written into it.
    for (int attempt = 0; attempt < 16; ++attempt) {
        fs::path name = folder / RandomPrivateName(kStagingPrefix);
        fd = open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            flock(fd, LOCK_EX);
            // Another process that met the name before it was locked took it for a leftover
            // and removed it: the content would have no name to be renamed by.
            struct stat own {
            }, now{};
            if (fstat(fd, &own) == 0 && lstat(name.c_str(), &now) == 0 && SameFile(own, now))
                return StagedFile(fd, folder, std::move(name), dos_text);
            close(fd);
            continue;
        }
        if (errno != EEXIST) break;
    }
    return HostFailure(errno, dos_text);
}

StagedFile::StagedFile(int fd, fs::path folder, fs::path name, std::string dos_text)
    : fd_(fd),
      folder_(std::move(folder)),
      named_(std::move(name)),
      dos_text_(std::move(dos_text)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      folder_(std::move(other.folder_)),
      named_(std::move(other.named_)),
      dos_text_(std::move(other.dos_text_)),
      attributes_(other.attributes_) {}

StagedFile::~StagedFile() { Discard(); }

fs::path StagedFile::ContentPath() const { return named_.empty() ? fs::path(FdPath(fd_)) : named_; }

void StagedFile::SetDosAttributes(uint8_t attributes) {
    attributes_ = attributes;
    // Where the host keeps extended attributes the content takes them now, so that the rename
    // puts the file in place with them; elsewhere the table gets them at the commit.
    if (KeepsExtendedAttributes(folder_)) (void)WriteDosAttributes(ContentPath(), attributes);
}

void StagedFile::Discard() {
    if (fd_ < 0) return;
    if (!named_.empty()) unlink(named_.c_str());  // before the lock goes with the descriptor
    close(fd_);
    fd_ = -1;
}

Status StagedFile::Commit(const fs::path& target) {
    if (fd_ < 0) return Error{ErrorCode::HostError, dos_text_};
    // A name nothing has yet is given at once, whole, in one step: a link fails rather than
    // replace. Anything there already is replaced by a rename from a private name.
    if (named_.empty() && LinkAs(fd_, target)) {
        close(fd_);
        fd_ = -1;
        return Success();
    }
    if (named_.empty() && !LinkUnnamed(fd_, folder_, named_)) return HostFailure(errno, dos_text_);
    if (rename(named_.c_str(), target.c_str()) != 0) return HostFailure(errno, dos_text_);
    named_.clear();
    close(fd_);
    fd_ = -1;
    // A table entry of a file that stood here before is not this file's.
    if (!KeepsExtendedAttributes(target))
        (void)WriteDosAttributes(target, attributes_.value_or(kArchive));
    return Success();
}

Status DiscardTree(const fs::path& path) {
    std::error_code error;
    fs::path parent = path.parent_path();
    fs::path out_of_sight = parent / RandomPrivateName(kDiscardPrefix);
    if (rename(path.c_str(), out_of_sight.c_str()) != 0)
        return errno == ENOENT ? Success() : HostFailure(errno, cp850::FromUtf8(path.string()));
    int fd = open(out_of_sight.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) flock(fd, LOCK_EX | LOCK_NB);
    fs::remove_all(out_of_sight, error);
    if (fd >= 0) close(fd);
    if (error && error.value() != ENOENT) return HostFailure(error, {});
    return Success();
}

}  // namespace drives
