// Peak memory (the kernel's resident high-water mark, VmHWM) of each program of the suite, run
// headless on a key script and on a pseudo-terminal with keys typed into it; etapa0 lists a
// tree of 100 000 files with dir /s at its prompt (CAMPO_BENCH_RSS_FILES to change it). Each
// run is traced so that its high-water mark is read as it exits, before the kernel drops it.
// Target: 8 MiB each.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "../start/start_support.h"

namespace {

constexpr long kTargetKiB = 8 * 1024;

struct Run {
    const char* what;
    std::string program;
    bool terminal = false;
    // Headless: the key script. Terminal: bytes typed, one step after another.
    std::vector<std::string> keys = {};
    std::vector<std::string> variables = {};
    std::vector<std::string> arguments = {};
    double seconds_a_step = 0.5;  // terminal: how long each step is given
    std::string expect = {};      // terminal: what must have shown before the run is ended
    unsigned short rows = 25;     // terminal: its size, 80 columns wide
    int exit_status = 3;          // headless: how it ends (3: at the end of its key script)
};

long HighWaterKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Starts `program` traced, with the given standard streams; stopped at its exec.
pid_t SpawnTraced(const Run& run, int in, int out) {
    pid_t child = fork();
    if (child == 0) {
        setsid();
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        if (isatty(in)) ioctl(in, TIOCSCTTY, 0);
        for (const std::string& variable : run.variables)
            putenv(const_cast<char*>(variable.c_str()));
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        std::string path = (start_bench::BuildDir() / "bin" / run.program).string();
        std::vector<char*> argv = {path.data()};
        for (const std::string& argument : run.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return -1;
    ptrace(PTRACE_SETOPTIONS, child, nullptr,
           PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    return child;
}

// Follows the traced child until it is gone; keeps its high-water mark as it exits, and its exit
// status. False once it has ended.
bool Follow(pid_t child, bool wait, long& peak, bool& chained, int* exit_status = nullptr) {
    int status = 0;
    pid_t got = waitpid(child, &status, wait ? 0 : WNOHANG);
    if (got == 0) return true;
    if (got < 0 || WIFEXITED(status) || WIFSIGNALED(status)) {
        if (exit_status) *exit_status = got > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return false;
    }
    int signal_number = 0;
    if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
        peak = HighWaterKiB(child);
    else if (status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXEC << 8)))
        chained = true;  // another program took over: what it measures is not this one's
    else
        signal_number = WSTOPSIG(status);
    ptrace(PTRACE_CONT, child, nullptr, signal_number);
    return true;
}

// The program's peak in KiB, or a negative number when the run went wrong.
long Measure(const Run& run) {
    long peak = -1;
    bool chained = false;
    if (!run.terminal) {
        std::filesystem::path script = std::filesystem::temp_directory_path() /
                                       ("campo-bench-rss-keys-" + std::to_string(getpid()));
        std::ofstream(script, std::ios::binary) << run.keys.front();
        int in = open(script.c_str(), O_RDONLY);
        int null = open("/dev/null", O_WRONLY);
        pid_t child = SpawnTraced(run, in, null);
        close(in);
        close(null);
        std::filesystem::remove(script);
        int exit_status = -1;
        while (child > 0 && Follow(child, true, peak, chained, &exit_status)) {
        }
        if (exit_status != run.exit_status)
            std::fprintf(stderr, "%s: exit status %d, not %d\n", run.what, exit_status,
                         run.exit_status);
        return chained || exit_status != run.exit_status ? -1 : peak;
    }
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = run.rows;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return -1;
    pid_t child = SpawnTraced(run, slave, slave);
    close(slave);
    bool alive = child > 0;
    char buffer[65536];
    bool expected_shown = false;
    std::string tail;  // the end of what was written, for a text split between reads
    // Reads what the program writes for `seconds`, so that it never blocks on a full terminal.
    // Reads what the program writes for `seconds`, or until `until` has shown, so that it
    // never blocks on a full terminal.
    auto drain = [&](double seconds, std::string_view until = {}) {
        auto start = std::chrono::steady_clock::now();
        while (alive && start_bench::Seconds(start) < seconds) {
            if (!until.empty() && expected_shown) return;
            pollfd out{master, POLLIN, 0};
            if (poll(&out, 1, 10) > 0) {
                ssize_t got = read(master, buffer, sizeof buffer);
                if (got <= 0) break;
                tail.append(buffer, size_t(got));
                expected_shown = expected_shown || tail.find(run.expect) != std::string::npos;
                tail.erase(0, tail.size() - std::min(tail.size(), run.expect.size()));
            }
            alive = Follow(child, false, peak, chained);
        }
    };
    for (const std::string& keys : run.keys) {
        drain(run.seconds_a_step);
        if (alive && write(master, keys.data(), keys.size()) < 0) break;
    }
    drain(run.seconds_a_step);
    drain(30, run.expect);
    if (alive) kill(child, SIGTERM);
    drain(2);
    if (alive) {
        kill(child, SIGKILL);
        while (Follow(child, true, peak, chained)) {
        }
    }
    close(master);
    if (!expected_shown)
        std::fprintf(stderr, "%s: the terminal never showed what it should\n", run.what);
    return chained || !expected_shown ? -1 : peak;
}

// A tree of `files` files, a thousand a folder, below `folder`.
void MakeTree(const std::filesystem::path& folder, size_t files) {
    for (size_t i = 0; i < files; ++i) {
        std::filesystem::path sub = folder / ("D" + std::to_string(i / 1000));
        if (i % 1000 == 0) std::filesystem::create_directories(sub);
        std::ofstream(sub / ("F" + std::to_string(i) + ".TXT")) << "x";
    }
}

}  // namespace

int main() {
    std::filesystem::path drive_c = start_bench::ScratchDriveC("rss");
    if (drive_c.empty()) {
        std::fprintf(stderr, "could not copy the ready drive C\n");
        return 1;
    }
    const char* count_text = std::getenv("CAMPO_BENCH_RSS_FILES");
    size_t files = count_text ? size_t(std::strtoul(count_text, nullptr, 10)) : 100000;
    MakeTree(drive_c / "ARBOL", files);
    std::vector<std::string> headless = {"CAMPO_DISPLAY=headless",
                                         "CAMPO_DRIVE_C=" + drive_c.string(),
                                         "CAMPO_CLOCK=1999-12-25T10:30:00"};
    auto terminal = [&](const char* graphics) {
        std::vector<std::string> variables = {"CAMPO_DISPLAY=terminal", "TERM=xterm-256color",
                                              "CAMPO_DRIVE_C=" + drive_c.string()};
        if (graphics) variables.push_back(std::string("CAMPO_TERMINAL_GRAPHICS=") + graphics);
        return variables;
    };
    std::string tree_listing = "dir c:\\arbol /s";
    const std::vector<Run> runs = {
        // The presentation to its last picture, which waits for a key.
        {.what = "headless, the presentation",
         .program = "campo",
         .keys = {"{WAIT 10}"},
         .variables = headless},
        // The title screen, the main menu, its help, back to the menu.
        {.what = "headless, menu and help",
         .program = "etapa-1",
         .keys = {"{ENTER}{WAIT 2}{F1}x{WAIT 1}"},
         .variables = headless},
        {.what = "headless, dir /s of the tree at the prompt",
         .program = "etapa0",
         .keys = {"5" + tree_listing + "\nexit\n{WAIT 1}"},
         .variables = headless},
        // The presentation in real time: its last picture is on the terminal after about 7 s.
        {.what = "headless, dir /s of the tree at its prompt",
         .program = "campo-dos",
         .keys = {tree_listing + "\nexit\n"},
         .variables = headless,
         .exit_status = 0},
        {.what = "dir /s of the tree with /c, its listing on standard output",
         .program = "campo-dos",
         .keys = {""},
         .variables = headless,
         .arguments = {"/c", tree_listing},
         .exit_status = 0},
        {.what = "terminal, the presentation in sixel",
         .program = "campo",
         .terminal = true,
         .variables = terminal("sixel"),
         .seconds_a_step = 9,
         .expect = "\x1bP"},
        {.what = "terminal, the presentation in kitty",
         .program = "campo",
         .terminal = true,
         .variables = terminal("kitty"),
         .seconds_a_step = 9,
         .expect = "\x1b_G"},
        // Pictures in half blocks need 30 rows.
        {.what = "terminal, the presentation in blocks",
         .program = "campo",
         .terminal = true,
         .variables = terminal("blocks"),
         .seconds_a_step = 9,
         .expect = "\u2580",
         .rows = 30},
        {.what = "terminal, menu and help",
         .program = "etapa-1",
         .terminal = true,
         .keys = {"\r", "\x1bOP"},
         .variables = terminal(nullptr),
         .expect = "AYUDA EN EL MEN"},
        {.what = "terminal, dir /s of the tree at the prompt",
         .program = "etapa0",
         .terminal = true,
         .keys = {"5", tree_listing + "\r"},
         .variables = terminal(nullptr),
         .expect = "Total de archivos listados"},
        {.what = "terminal, dir /s of the tree at its prompt",
         .program = "campo-dos",
         .terminal = true,
         .keys = {tree_listing + "\r"},
         .variables = terminal(nullptr),
         .expect = "Total de archivos listados"},
    };
    int failures = 0;
    long worst = 0;
    for (const Run& run : runs) {
        long peak = Measure(run);
        if (peak < 0) {
            std::fprintf(stderr, "%s %s: no high-water mark read as it exited\n",
                         run.program.c_str(), run.what);
            ++failures;
            continue;
        }
        worst = std::max(worst, peak);
        std::printf("peak memory of %s, %s: %.2f MiB (target <= 8 MiB: %s)\n", run.program.c_str(),
                    run.what, double(peak) / 1024, peak <= kTargetKiB ? "met" : "MISSED");
    }
    std::filesystem::remove_all(drive_c);
    std::printf("ratio worst peak / 8 MiB: %.2f\n", double(worst) / kTargetKiB);
    return failures == 0 ? 0 : 1;
}
