// Calls of the Linux C library that Emscripten's lacks. Each answers as a Linux kernel without
// the feature does, and every caller already has its way around that: DOS attributes go to the
// drive's own table (drives/attribute_table.h) where there are no extended attributes, a copy
// reads and writes where the kernel can't copy, a listing of dir /s is walked on this one
// thread where no other can be started, and random names come from the browser's generator.

#include <sched.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" {

ssize_t getxattr(const char*, const char*, void*, size_t) {
    errno = ENOTSUP;
    return -1;
}

ssize_t lgetxattr(const char*, const char*, void*, size_t) {
    errno = ENOTSUP;
    return -1;
}

int setxattr(const char*, const char*, const void*, size_t, int) {
    errno = ENOTSUP;
    return -1;
}

int lsetxattr(const char*, const char*, const void*, size_t, int) {
    errno = ENOTSUP;
    return -1;
}

int removexattr(const char*, const char*) {
    errno = ENOTSUP;
    return -1;
}

ssize_t copy_file_range(int, off_t*, int, off_t*, size_t, unsigned) {
    errno = ENOSYS;
    return -1;
}

int sched_getaffinity(pid_t, size_t, cpu_set_t*) {
    errno = ENOSYS;
    return -1;
}

// Random bytes from the browser's crypto.getRandomValues, which getentropy reaches.
ssize_t getrandom(void* buffer, size_t length, unsigned) {
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    for (size_t done = 0; done < length;) {
        const size_t chunk = length - done < 256 ? length - done : 256;  // getentropy's limit
        if (getentropy(bytes + done, chunk) != 0) return -1;
        done += chunk;
    }
    return ssize_t(length);
}

// CPU_COUNT's helper: the set bits of a CPU set.
int __sched_cpucount(size_t size, const cpu_set_t* set) {
    int count = 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(set);
    for (size_t i = 0; i < size; ++i)
        for (unsigned char byte = bytes[i]; byte != 0; byte &= byte - 1) ++count;
    return count;
}

}  // extern "C"
