#include "dos/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>

#include "drives/attributes.h"
#include "drives/dos_directory.h"
#include "drives/staged_file.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }

private:
    int fd_;
};

// Appends all of `in` to `out`, through the kernel's copy call where the host allows it.
bool CopyContents(int in, int out, const CancelCheck& cancelled, int& error_number) {
    // Steps large enough to cost nothing against cp's single call, small enough that a Ctrl+C
    // is seen within a few hundredths of a second, a slow disk's included.
    constexpr size_t kChunk = size_t(8) << 20;
    posix_fadvise(in, 0, 0, POSIX_FADV_SEQUENTIAL);
    bool kernel_copy = true;
    // Only a host that refuses the kernel's copy needs a buffer, and a small file a small one.
    std::unique_ptr<char[]> buffer;
    size_t buffer_size = 0;
    for (;;) {
        if (cancelled && cancelled()) {
            error_number = ECANCELED;
            return false;
        }
        ssize_t copied = -1;
        if (kernel_copy) {
            copied = copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
            if (copied < 0 &&
                (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) {
                kernel_copy = false;
                continue;
            }
        } else {
            if (!buffer) {
                constexpr size_t kLargest = size_t(1) << 20, kSmallest = size_t(4) << 10;
                struct stat info {};
                buffer_size = fstat(in, &info) == 0 && info.st_size >= 0
                                  ? std::clamp(size_t(info.st_size) + 1, kSmallest, kLargest)
                                  : kLargest;
                buffer.reset(new (std::nothrow) char[buffer_size]);
                if (!buffer) {
                    error_number = ENOMEM;
                    return false;
                }
            }
            ssize_t got = read(in, buffer.get(), buffer_size);
            if (got > 0) {
                for (ssize_t done = 0; done < got;) {
                    ssize_t put = write(out, buffer.get() + done, size_t(got - done));
                    if (put < 0) {
                        if (errno == EINTR) continue;
                        error_number = errno;
                        return false;
                    }
                    done += put;
                }
            }
            copied = got;
        }
        if (copied == 0) return true;
        if (copied < 0) {
            if (errno == EINTR) continue;
            error_number = errno;
            return false;
        }
    }
}

}  // namespace

drives::Status CopyHostFiles(const std::vector<fs::path>& from, const fs::path& to,
                             const std::string& dos_text, const CancelCheck& cancelled,
                             uint8_t attributes) {
    auto staged = drives::StagedFile::Create(to.parent_path(), dos_text);
    if (!staged) return staged.error();
    struct stat first_source {};
    bool have_time = false;
    int error_number = 0;
    for (const fs::path& source : from) {
        FileDescriptor in(open(source.c_str(), O_RDONLY | O_CLOEXEC));
        if (!in.ok() || (!have_time && fstat(in.get(), &first_source) != 0) ||
            !CopyContents(in.get(), staged->fd(), cancelled, error_number)) {
            if (error_number == 0) error_number = errno;
            break;
        }
        have_time = true;
    }
    if (error_number == 0 && have_time) {
        struct timespec times[2] = {first_source.st_atim, first_source.st_mtim};
        futimens(staged->fd(), times);
    }
    if (error_number != 0) {
        if (error_number == ECANCELED)
            return drives::Error{drives::ErrorCode::HostError, dos_text + " (^C)"};
        return drives::HostFailure(error_number, dos_text);
    }
    staged->SetDosAttributes(attributes);
    return staged->Commit(to);
}

drives::Status MoveHostFile(const fs::path& from, const fs::path& to, const std::string& dos_text) {
    if (rename(from.c_str(), to.c_str()) == 0) {
        drives::CarryDosAttributes(from, to);
        return drives::Success();
    }
    if (errno != EXDEV) return drives::HostFailure(errno, dos_text);
    std::error_code error;
    if (fs::is_directory(from, error)) return drives::HostFailure(EXDEV, dos_text);
    // The copy is whole, attributes and all, before the original goes: a kill in between
    // leaves the file in both places, never in neither.
    drives::Status copied =
        CopyHostFiles({from}, to, dos_text, {}, drives::ReadDosAttributes(from));
    if (!copied) return copied;
    return RemoveHostFile(from, dos_text);
}

drives::Status RemoveHostFile(const fs::path& path, const std::string& dos_text) {
    if (unlink(path.c_str()) != 0) return drives::HostFailure(errno, dos_text);
    drives::ForgetDosAttributes(path);
    return drives::Success();
}

}  // namespace dos
