#include "tests/hardening/small_disk.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

std::filesystem::path WithoutTrailingSlash(const std::filesystem::path& folder) {
    return folder.has_filename() ? folder : folder.parent_path();
}

// Whether a file system of its own is mounted at `folder` (a FUSE one may say it mounted when
// it did not).
bool IsMountPoint(const std::filesystem::path& folder) {
    struct stat own {
    }, parent{};
    return stat(folder.c_str(), &own) == 0 && stat(folder.parent_path().c_str(), &parent) == 0 &&
           own.st_dev != parent.st_dev;
}

}  // namespace

FatDisk::FatDisk(const std::filesystem::path& folder, int megabytes)
    : folder_(WithoutTrailingSlash(folder)), image_(folder_.string() + ".img") {
    std::filesystem::create_directories(folder_);
    const std::string image = "'" + image_.string() + "'", at = "'" + folder_.string() + "'";
    const std::string size = "truncate -s " + std::to_string(megabytes) + "M " + image;
    // uid so that files belong to the one who runs the tests, as on a floppy mounted by its
    // user.
    const std::string vfat = size + " && mkfs.vfat " + image +
                             " && mount -t vfat -o loop,uid=" + std::to_string(getuid()) + " " +
                             image + " " + at;
    // exFAT through FUSE wants a block device: a loop device that goes when it is unmounted.
    const std::string exfat = size + " && mkfs.exfat " + image +
                              " && device=$(losetup --find --show " + image +
                              ") && { mount.exfat-fuse $device " + at +
                              "; status=$?; losetup -d $device; exit $status; }";
    for (const std::string* make : {&vfat, &exfat}) {
        mounted_ = std::system(("{ " + *make + "; } >/dev/null 2>&1").c_str()) == 0 &&
                   IsMountPoint(folder_);
        if (mounted_) return;
    }
    why_not_ =
        "no FAT file system can be mounted here: the kernel's vfat (dosfstools) and exFAT "
        "through FUSE (exfatprogs, exfat-fuse) need root, loop devices and the tools";
}

FatDisk::~FatDisk() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    std::error_code error;
    std::filesystem::remove(image_, error);
}
