#include "drives/attributes.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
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

// What the stored attribute (`length` bytes of `text`; none when negative), or else what the
// drive's own table keeps, and the host say.
uint8_t AttributesFrom(const char* text, ssize_t length, std::optional<uint8_t> kept,
                       bool directory, unsigned mode) {
    uint8_t attributes = directory ? kDirectory : kArchive;
    if (length > 0) {
        uint8_t stored = 0;
        if (ParseAttributeText(text, size_t(length), stored)) attributes = stored;
    } else if (kept) {
        attributes = *kept;
    }
    attributes = directory ? (attributes | kDirectory) : (attributes & ~kDirectory);
    if (!directory && (mode & 0222) == 0) attributes |= kReadOnly;
    return attributes;
}

// getxattrat(2), Linux 6.13 on; the C library has no wrapper for it yet.
#ifndef SYS_getxattrat
#if defined(__x86_64__) || defined(__aarch64__) || defined(__riscv)
#define SYS_getxattrat 464
#endif
#endif

// False once the kernel has refused getxattrat (too old, or a filter forbids it); every later
// read then goes by path.
std::atomic<bool> getxattrat_works{true};

ssize_t GetAttributeAt(int folder_fd, const char* name, const char* attribute, char* buffer,
                       size_t size) {
#ifdef SYS_getxattrat
    struct {
        uint64_t value;
        uint32_t size;
        uint32_t flags;
    } arguments{uint64_t(uintptr_t(buffer)), uint32_t(size), 0};
    long length =
        syscall(SYS_getxattrat, folder_fd, name, 0, attribute, &arguments, sizeof arguments);
    if (length >= 0 || (errno != ENOSYS && errno != EPERM)) return ssize_t(length);
    getxattrat_works.store(false, std::memory_order_relaxed);
#endif
    errno = ENOSYS;
    return -1;
}

class KernelCalls final : public ExtendedAttributeCalls {
public:
    ssize_t Get(const char* path, const char* name, void* value, size_t size) override {
        return getxattr(path, name, value, size);
    }
    ssize_t GetAt(int folder_fd, const char* name, const char* attribute, void* value,
                  size_t size) override {
        if (!getxattrat_works.load(std::memory_order_relaxed)) {
            errno = ENOSYS;
            return -1;
        }
        return GetAttributeAt(folder_fd, name, attribute, static_cast<char*>(value), size);
    }
    int Set(const char* path, const char* name, const void* value, size_t size) override {
        return setxattr(path, name, value, size, 0);
    }
};

KernelCalls& Kernel() {
    static KernelCalls kernel;
    return kernel;
}

std::atomic<ExtendedAttributeCalls*>& CallsInUse() {
    static std::atomic<ExtendedAttributeCalls*> calls{&Kernel()};
    return calls;
}

ExtendedAttributeCalls& Calls() { return *CallsInUse().load(std::memory_order_relaxed); }

}  // namespace

uint8_t ReadDosAttributes(const char* host_path, bool directory, unsigned mode) {
    char buffer[64];
    ssize_t length = Calls().Get(host_path, kAttributeName, buffer, sizeof buffer);
    std::optional<uint8_t> kept;
    if (length < 0 && NoExtendedAttributes(errno)) kept = TableAttributes(host_path);
    return AttributesFrom(buffer, length, kept, directory, mode);
}

uint8_t ReadDosAttributesAt(int folder_fd, const char* name, const char* host_path, bool directory,
                            unsigned mode) {
    char buffer[64];
    ssize_t length = Calls().GetAt(folder_fd, name, kAttributeName, buffer, sizeof buffer);
    // An attribute stored, or none on this file, is the answer; anything else (no such call, a
    // host without extended attributes) is asked again by path.
    if (length >= 0 || errno == ENODATA) return AttributesFrom(buffer, length, {}, directory, mode);
    return ReadDosAttributes(host_path, directory, mode);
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
    if (Calls().Set(host_path.c_str(), kAttributeName, text, size_t(length)) == 0) return Success();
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

bool KeepsExtendedAttributes(const std::filesystem::path& existing_path) {
    return Calls().Get(existing_path.c_str(), kAttributeName, nullptr, 0) >= 0 ||
           !NoExtendedAttributes(errno);
}

void CarryDosAttributes(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (KeepsExtendedAttributes(to) || IsPrivate(to)) return;
    (void)MoveTableEntries(from, to);
}

void ForgetDosAttributes(const std::filesystem::path& path) {
    if (IsPrivate(path) || KeepsExtendedAttributes(path.parent_path())) return;
    (void)DropTableEntries(path);
}

void UseExtendedAttributeCalls(ExtendedAttributeCalls* calls) {
    CallsInUse().store(calls ? calls : &Kernel(), std::memory_order_relaxed);
}

}  // namespace drives
