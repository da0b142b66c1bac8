#include "tests/hardening/small_disk.h"

#include <sys/mount.h>

#include <cstdlib>

SmallDisk::SmallDisk(const std::filesystem::path& folder, size_t bytes) : folder_(folder) {
    std::filesystem::create_directories(folder);
    std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ =
        mount("campo-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
}

SmallDisk::~SmallDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
}

bool SmallDisk::MakeReadOnly() {
    return mounted_ && mount(nullptr, folder_.c_str(), nullptr,
                             MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limited = saved_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
    // The write then fails with EFBIG instead of the signal ending the test.
    saved_handler_ = std::signal(SIGXFSZ, SIG_IGN);
}

FileSizeLimit::~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_handler_);
}

UntypedDisk::UntypedDisk(const std::filesystem::path& folder)
    : folder_(folder), image_(folder.string() + ".img") {
    std::filesystem::create_directories(folder);
    std::string make = "truncate -s 4M '" + image_.string() + "' && mke2fs -q -F -t ext2 -O " +
                       "^filetype '" + image_.string() + "' >/dev/null 2>&1 && mount -o loop '" +
                       image_.string() + "' '" + folder.string() + "' >/dev/null 2>&1";
    mounted_ = std::system(make.c_str()) == 0;
}

UntypedDisk::~UntypedDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    std::error_code error;
    std::filesystem::remove(image_, error);
}
