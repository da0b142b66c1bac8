#include "dos/volume.h"

#include <sys/xattr.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include "cp850/cp850.h"
#include "drives/disk_space.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

constexpr const char* kLabelAttribute = "user.DOSVOLUME";
constexpr const char* kSerialAttribute = "user.DOSSERIAL";

std::string ReadAttribute(const fs::path& path, const char* name) {
    char buffer[64];
    ssize_t length = getxattr(path.c_str(), name, buffer, sizeof buffer);
    return length > 0 ? std::string(buffer, size_t(length)) : std::string();
}

drives::Status WriteAttribute(const fs::path& path, const char* name, std::string_view value) {
    int result = value.empty() ? removexattr(path.c_str(), name)
                               : setxattr(path.c_str(), name, value.data(), value.size(), 0);
    if (result == 0 || (value.empty() && errno == ENODATA)) return drives::Success();
    return drives::Error{errno == EACCES || errno == EPERM ? drives::ErrorCode::AccessDenied
                                                           : drives::ErrorCode::HostError,
                         cp850::FromUtf8(path.string())};
}

std::string MakeSerial() {
    std::random_device device;
    std::mt19937 generator(device() ^
                           unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    unsigned value = generator();
    char text[10];
    std::snprintf(text, sizeof text, "%04X-%04X", value >> 16, value & 0xFFFF);
    return text;
}

}  // namespace

bool IsValidVolumeLabel(std::string_view label) {
    if (label.size() > 11) return false;
    for (char c : label)
        if (c != ' ' && (drives::IsForbiddenNameChar(c) || drives::IsWildcardChar(c) || c == '.'))
            return false;
    return true;
}

drives::Result<VolumeInfo> ReadVolume(const drives::DriveMap& drives, char letter) {
    auto root = drives.ToHost(std::string(1, letter) + ":\\");
    if (!root) return root.error();
    VolumeInfo volume;
    volume.label = ReadAttribute(*root, kLabelAttribute);
    volume.serial = ReadAttribute(*root, kSerialAttribute);
    if (volume.serial.size() != 9) {
        volume.serial = MakeSerial();
        (void)WriteAttribute(*root, kSerialAttribute,
                             volume.serial);  // a host without attributes gets a new one each time
    }
    auto space = drives::ReadDiskSpace(drives, letter);
    if (!space) return space.error();
    volume.free_bytes = space->free_bytes;
    volume.total_bytes = space->total_bytes;
    volume.cluster_bytes = space->cluster_bytes;
    return volume;
}

std::string ReadVolumeLabel(const fs::path& root) { return ReadAttribute(root, kLabelAttribute); }

drives::Status WriteVolumeLabel(const fs::path& root, std::string_view label) {
    return WriteAttribute(root, kLabelAttribute, drives::UpperDos(label));
}

drives::Status RenewVolumeSerial(const fs::path& root) {
    return WriteAttribute(root, kSerialAttribute, MakeSerial());
}

std::string VolumeHeader(char letter, const VolumeInfo& volume) {
    std::string drive(1, letter);
    std::string text =
        volume.label.empty()
            ? " El volumen de la unidad "_cp850.data() + drive + " no tiene etiqueta\n"
            : " El volumen de la unidad "_cp850.data() + drive + " es " + volume.label + "\n";
    return text + " El número de serie del volumen es "_cp850.data() + volume.serial + "\n";
}

}  // namespace dos
