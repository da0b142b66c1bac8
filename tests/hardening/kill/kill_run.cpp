#include "tests/hardening/kill/kill_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

int KillRun::Run(const std::string& keys, long kill_at, long* changes) const {
    fs::create_directories(work);
    fs::path script = work / "keys", count = work / "count";
    std::ofstream(script, std::ios::binary) << keys;
    fs::remove(count);
    fs::path program = testing_support::BuildDir() / "bin" / "etapa0";
    pid_t child = fork();
    if (child == 0) {
        int in = open(script.c_str(), O_RDONLY);
        int null_out = open("/dev/null", O_WRONLY);
        dup2(in, STDIN_FILENO);
        dup2(null_out, STDOUT_FILENO);
        dup2(null_out, STDERR_FILENO);
        setenv("CAMPO_DISPLAY", "headless", 1);
        unsetenv("CAMPO_CAPTURE");
        setenv("CAMPO_DRIVE_C", drive_c.c_str(), 1);
        setenv("CAMPO_DRIVE_A", drive_a.c_str(), 1);
        setenv("HOME", work.c_str(), 1);
        setenv("CAMPO_CLOCK", "1999-12-25T10:30:00", 1);
        setenv("LD_PRELOAD", CAMPO_KILL_SHIM, 1);
        // A sanitizer build wants its own runtime first; the shim does not mind.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        setenv("CAMPO_KILL_AT", std::to_string(kill_at).c_str(), 1);
        setenv("CAMPO_KILL_COUNT", count.c_str(), 1);
        execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (changes) {
        std::ifstream in(count);
        *changes = -1;
        in >> *changes;
    }
    return status;
}

std::map<std::string, std::string> TreeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = fs::relative(it->path(), root).generic_string();
        if (it->is_symlink()) {
            tree[name] = "<link>";
        } else if (it->is_directory()) {
            tree[name] = "<dir>";
        } else {
            std::ifstream in(it->path(), std::ios::binary);
            tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return tree;
}
