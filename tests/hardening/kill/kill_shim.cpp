// Loaded with LD_PRELOAD into a program of the suite: counts the calls that change a file
// system (renames, links, removals, folders made, writes to files, attributes) and kills the
// process with SIGKILL just before the one numbered CAMPO_KILL_AT. Without the variable it
// only counts, into the file CAMPO_KILL_COUNT names.

#undef _FORTIFY_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>

namespace {

std::atomic<long> calls{0};
long kill_at = -1;

int count_fd = -1;

__attribute__((constructor)) void ReadSettings() {
    const char* at = getenv("CAMPO_KILL_AT");
    if (at && *at) kill_at = atol(at);
    // Kept up to date at every change, since the program may end through _exit.
    const char* path = getenv("CAMPO_KILL_COUNT");
    if (path && *path)
        count_fd =
            syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

void Step() {
    long n = calls.fetch_add(1) + 1;
    if (n == kill_at) raise(SIGKILL);
    if (count_fd >= 0) {
        char text[24];
        int length = snprintf(text, sizeof text, "%ld\n", n);
        syscall(SYS_pwrite64, count_fd, text, size_t(length), 0L);
    }
}

bool IsFile(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// Files made count as writes: a kill may come between making a file and filling it.
bool Creates(int flags) { return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE; }

}  // namespace

#define NEXT(name) (reinterpret_cast<decltype(&name)>(dlsym(RTLD_NEXT, #name)))

extern "C" {

int rename(const char* a, const char* b) {
    Step();
    return NEXT(rename)(a, b);
}
int renameat(int d1, const char* a, int d2, const char* b) {
    Step();
    return NEXT(renameat)(d1, a, d2, b);
}
int renameat2(int d1, const char* a, int d2, const char* b, unsigned flags) {
    Step();
    return NEXT(renameat2)(d1, a, d2, b, flags);
}
int link(const char* a, const char* b) {
    Step();
    return NEXT(link)(a, b);
}
int linkat(int d1, const char* a, int d2, const char* b, int flags) {
    Step();
    return NEXT(linkat)(d1, a, d2, b, flags);
}
int unlink(const char* a) {
    Step();
    return NEXT(unlink)(a);
}
int unlinkat(int d, const char* a, int flags) {
    Step();
    return NEXT(unlinkat)(d, a, flags);
}
int rmdir(const char* a) {
    Step();
    return NEXT(rmdir)(a);
}
int remove(const char* a) {
    Step();
    return NEXT(remove)(a);
}
int mkdir(const char* a, mode_t m) {
    Step();
    return NEXT(mkdir)(a, m);
}
int mkdirat(int d, const char* a, mode_t m) {
    Step();
    return NEXT(mkdirat)(d, a, m);
}
int ftruncate(int fd, off_t length) {
    Step();
    return NEXT(ftruncate)(fd, length);
}
int setxattr(const char* p, const char* n, const void* v, size_t s, int f) {
    Step();
    return NEXT(setxattr)(p, n, v, s, f);
}
int lsetxattr(const char* p, const char* n, const void* v, size_t s, int f) {
    Step();
    return NEXT(lsetxattr)(p, n, v, s, f);
}
int fsetxattr(int fd, const char* n, const void* v, size_t s, int f) {
    Step();
    return NEXT(fsetxattr)(fd, n, v, s, f);
}
int removexattr(const char* p, const char* n) {
    Step();
    return NEXT(removexattr)(p, n);
}
ssize_t write(int fd, const void* b, size_t n) {
    if (IsFile(fd)) Step();
    return NEXT(write)(fd, b, n);
}
ssize_t pwrite(int fd, const void* b, size_t n, off_t at) {
    if (IsFile(fd)) Step();
    return NEXT(pwrite)(fd, b, n, at);
}
ssize_t pwrite64(int fd, const void* b, size_t n, off_t at) {
    if (IsFile(fd)) Step();
    return NEXT(pwrite64)(fd, b, n, at);
}
ssize_t sendfile(int out, int in, off_t* at, size_t n) {
    Step();
    return NEXT(sendfile)(out, in, at, n);
}
ssize_t copy_file_range(int in, off_t* in_at, int out, off_t* out_at, size_t n, unsigned f) {
    Step();
    return NEXT(copy_file_range)(in, in_at, out, out_at, n, f);
}

int open(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    mode_t mode = Creates(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    if (Creates(flags)) Step();
    return NEXT(open)(path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    mode_t mode = Creates(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    if (Creates(flags)) Step();
    return NEXT(open64)(path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    mode_t mode = Creates(flags) ? va_arg(rest, mode_t) : 0;
    va_end(rest);
    if (Creates(flags)) Step();
    return NEXT(openat)(dir, path, flags, mode);
}

}  // extern "C"
