#pragma once
// A real file system of a few kilobytes for one test: a tmpfs mounted over a folder, so that a
// disk really runs out of space or really refuses writes. Mounting needs root; where the
// machine doesn't allow it, `mounted()` is false and the test injects the fault instead.

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

class SmallDisk {
public:
    SmallDisk(const std::filesystem::path& folder, size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    // Remounts the disk read-only, as a write-protected floppy or a full-access refusal.
    bool MakeReadOnly();

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
};

// The injected fault where no disk can be mounted: no file may grow beyond `bytes` while this
// lives, so writes fail with EFBIG as they would with ENOSPC on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();

private:
    rlimit saved_{};
    void (*saved_handler_)(int) = SIG_DFL;
};
