#include "drives/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "cp850/cp850.h"
#include "drives/attribute_table.h"
#include "drives/dos_directory.h"

namespace drives {

namespace {

constexpr const char* kAttributeName = "user.DOSATTRIB";

// The host has no extended attributes at all (not merely none on this file).
bool NoExtendedAttributes(int failure) { return failure == ENOTSUP || failure == ENOSYS; }

bool IsPrivate(const std::filesystem::path& host_path) {
    return host_path.filename().string().starts_with(kPrivatePrefix);
}

bool IsDirectory(const std::filesystem::path& host_path) {
    std::error_code error;
    return std::filesystem::is_directory(host_path, error);
}

// "0x21" or "0x21\0…" (some tools append a binary record after the text).
bool ParseAttributeText(const char* text, size_t length, uint8_t& out) {
    if (length < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    unsigned value = 0;
    size_t digits = 0;
    for (size_t i = 2; i < length && digits < 4; ++i, ++digits) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) break;
        value = value * 16 + unsigned(digit);
    }
    if (digits == 0) return false;
    out = uint8_t(value & 0xFF);
    return true;
}

}  // namespace

uint8_t ReadDosAttributes(const char* host_path, bool directory, unsigned mode) {
    char buffer[64];
    ssize_t length = getxattr(host_path, kAttributeName, buffer, sizeof buffer);
    uint8_t attributes = directory ? kDirectory : kArchive;
    if (length > 0) {
        uint8_t stored = 0;
        if (ParseAttributeText(buffer, size_t(length), stored)) attributes = stored;
    } else if (length < 0 && NoExtendedAttributes(errno)) {
        if (std::optional<uint8_t> kept = TableAttributes(host_path)) attributes = *kept;
    }
    attributes = directory ? (attributes | kDirectory) : (attributes & ~kDirectory);
    if (!directory && (mode & 0222) == 0) attributes |= kReadOnly;
    return attributes;
}

uint8_t ReadDosAttributes(const std::filesystem::path& host_path) {
    struct stat info {};
    if (stat(host_path.c_str(), &info) != 0) return kArchive;
    return ReadDosAttributes(host_path.c_str(), S_ISDIR(info.st_mode), info.st_mode);
}

Status WriteDosAttributes(const std::filesystem::path& host_path, uint8_t attributes) {
    attributes = IsDirectory(host_path) ? (attributes | kDirectory) : (attributes & ~kDirectory);
    char text[8];
    int length = std::snprintf(text, sizeof text, "0x%02x", unsigned(attributes));
    if (setxattr(host_path.c_str(), kAttributeName, text, size_t(length), 0) == 0) return Success();
    int failure = errno;
    if (NoExtendedAttributes(failure)) {
        if (IsPrivate(host_path)) return Success();  // the layer's own files have none
        std::error_code error;
        if (!std::filesystem::exists(host_path, error))
            return Error{ErrorCode::FileNotFound, cp850::FromUtf8(host_path.string())};
        return WriteTableAttributes(host_path, attributes,
                                    IsDirectory(host_path) ? kDirectory : kArchive);
    }
    std::string detail = cp850::FromUtf8(host_path.string());
    if (failure == ENOENT) return Error{ErrorCode::FileNotFound, detail};
    if (failure == EACCES || failure == EPERM || failure == EROFS)
        return Error{ErrorCode::AccessDenied, detail};
    if (failure == ENOSPC || failure == EDQUOT) return Error{ErrorCode::DiskFull, detail};
    return Error{ErrorCode::HostError, detail + ": " + std::strerror(failure)};
}

}  // namespace drives
