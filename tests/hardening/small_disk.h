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

// An ext2 file system made without entry types (mke2fs -O ^filetype), loop-mounted over a
// folder: its listings say nothing of what an entry is, as many network and FUSE file systems
// do. Needs root and loop devices; `mounted()` is false where the machine has neither.
class UntypedDisk {
public:
    explicit UntypedDisk(const std::filesystem::path& folder);
    ~UntypedDisk();
    UntypedDisk(const UntypedDisk&) = delete;
    UntypedDisk& operator=(const UntypedDisk&) = delete;

    bool mounted() const { return mounted_; }

private:
    std::filesystem::path folder_, image_;
    bool mounted_ = false;
};

// A FAT file system, loop-mounted over a folder: no unnamed files (O_TMPFILE), no extended
// attributes, no hard links, and names that differ only in case name one file. The kernel's
// vfat where it has one, else exFAT through FUSE, which is the same in all of that. Needs root
// and loop devices (and FUSE for the second); `mounted()` is false where the machine has
// neither, and `why_not()` says so.
class FatDisk {
public:
    FatDisk(const std::filesystem::path& folder, int megabytes);
    ~FatDisk();
    FatDisk(const FatDisk&) = delete;
    FatDisk& operator=(const FatDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why_not() const { return why_not_; }

private:
    std::filesystem::path folder_, image_;
    bool mounted_ = false;
    std::string why_not_;
};
