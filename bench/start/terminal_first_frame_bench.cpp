// From exec to the first frame on a terminal: etapa-1 on the terminal backend, its standard
// streams a pseudo-terminal of 80×25, timed from the spawn until the title screen's last line
// has been written. Target: 10 ms. The pseudo-terminal answers the device-attributes question
// as a text terminal without pictures does, at once, as a real terminal would.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "start_support.h"

namespace {

constexpr int kRuns = 40;
constexpr std::string_view kTitleEnd = "Continuar";  // "<Tecla> Continuar", the screen's foot

// Seconds until the title screen is on the pseudo-terminal, or a negative number.
double TimeFirstFrame(const std::filesystem::path& drive_c) {
    int master = -1, slave = -1;
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) return -1;
    auto start = std::chrono::steady_clock::now();
    pid_t child = start_bench::Spawn(
        "etapa-1", slave, slave, slave,
        {"CAMPO_DISPLAY=terminal", "TERM=xterm-256color", "CAMPO_DRIVE_C=" + drive_c.string()});
    close(slave);
    double seconds = -1;
    std::string output;
    bool answered = false;
    char buffer[65536];
    while (child > 0) {
        pollfd in{master, POLLIN, 0};
        if (poll(&in, 1, 2000) <= 0) break;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, size_t(n));
        if (!answered && output.find("\x1b[c") != std::string::npos) {
            constexpr std::string_view kVt220 = "\x1b[?62;22c";
            answered = write(master, kVt220.data(), kVt220.size()) == ssize_t(kVt220.size());
        }
        if (output.find(kTitleEnd) != std::string::npos) {
            seconds = start_bench::Seconds(start);
            break;
        }
    }
    if (child > 0) {
        kill(child, SIGTERM);
        // Drain what it writes as it gives the terminal back, so that it never blocks.
        while (waitpid(child, nullptr, WNOHANG) == 0) {
            pollfd in{master, POLLIN, 0};
            if (poll(&in, 1, 10) > 0 && read(master, buffer, sizeof buffer) <= 0) break;
        }
        waitpid(child, nullptr, 0);
    }
    close(master);
    return seconds;
}

}  // namespace

int main() {
    std::filesystem::path drive_c = start_bench::ScratchDriveC("first-frame");
    if (drive_c.empty()) {
        std::fprintf(stderr, "could not copy the ready drive C\n");
        return 1;
    }
    std::vector<double> times;
    for (int i = 0; i < kRuns + 3; ++i) {
        double seconds = TimeFirstFrame(drive_c);
        if (seconds < 0) {
            std::fprintf(stderr, "etapa-1 showed no title screen on the terminal\n");
            std::filesystem::remove_all(drive_c);
            return 1;
        }
        if (i >= 3) times.push_back(seconds);
    }
    std::filesystem::remove_all(drive_c);
    double median = start_bench::Median(times);
    std::printf("terminal, exec to first frame: %.2f ms (target <= 10 ms: %s)\n", median * 1000,
                median <= 0.010 ? "met" : "MISSED");
    return 0;
}
