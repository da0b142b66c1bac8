// The headless chain campo → etapa-1 → etapa0 → etapa-1, each program exec'd by the one before,
// from campo's exec to the last one's end. Targets: 30 ms the chain, 8 ms a program. A program
// that only shows its title screen and ends is timed too, as the cost of one start.

#include <fcntl.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "start_support.h"

namespace {

constexpr int kRuns = 40;

// Runs `program` headless on `script`; the seconds it took, or a negative number when it
// didn't end as the script's end ends it (status 3).
double TimeRun(const std::string& program, const std::filesystem::path& script,
               const std::filesystem::path& drive_c) {
    int in = open(script.c_str(), O_RDONLY);
    int null = open("/dev/null", O_WRONLY);
    auto start = std::chrono::steady_clock::now();
    pid_t child = start_bench::Spawn(program, in, null, null,
                                     {"CAMPO_DISPLAY=headless", "CAMPO_DRIVE_C=" + drive_c.string(),
                                      "CAMPO_CLOCK=1999-12-25T10:30:00"});
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    double seconds = start_bench::Seconds(start);
    close(in);
    close(null);
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 3 ? seconds : -1;
}

bool Measure(const char* what, const std::string& program, const std::string& keys,
             const std::filesystem::path& drive_c, double& median) {
    std::filesystem::path script = drive_c.parent_path() / ("keys-" + std::to_string(getpid()));
    std::ofstream(script, std::ios::binary) << keys;
    std::vector<double> times;
    for (int i = 0; i < kRuns + 3; ++i) {
        double seconds = TimeRun(program, script, drive_c);
        if (seconds < 0) {
            std::fprintf(stderr, "%s: the run did not end at the end of its key script\n", what);
            return false;
        }
        if (i >= 3) times.push_back(seconds);  // the first runs warm the caches
    }
    std::filesystem::remove(script);
    median = start_bench::Median(times);
    return true;
}

}  // namespace

int main() {
    std::filesystem::path drive_c = start_bench::ScratchDriveC("chain");
    if (drive_c.empty()) {
        std::fprintf(stderr, "could not copy the ready drive C\n");
        return 1;
    }
    double one = 0, chain = 0;
    // The title screen's key wait, then the script ends.
    bool ok = Measure("one program", "etapa-1", "", drive_c, one);
    // The presentation to its end, the title screen, option 0, and Escape back from the shell
    // module to the main menu, where the script ends.
    ok = ok && Measure("chain", "campo", "{WAIT 10}xx0{ESC}", drive_c, chain);
    std::filesystem::remove_all(drive_c);
    if (!ok) return 1;
    std::printf(
        "headless start of one program (etapa-1 to its first key wait): %.2f ms "
        "(target <= 8 ms: %s)\n",
        one * 1000, one <= 0.008 ? "met" : "MISSED");
    std::printf(
        "headless chain of four programs: %.2f ms (target <= 30 ms: %s), %.2f ms a program "
        "(target <= 8 ms: %s)\n",
        chain * 1000, chain <= 0.030 ? "met" : "MISSED", chain / 4 * 1000,
        chain / 4 <= 0.008 ? "met" : "MISSED");
    return 0;
}
