// CPU time of etapa-1 waiting at its main menu on the terminal backend, in a tmux pane, for
// ten seconds. A wait must sleep in the kernel: the target is under 0.05 s.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "tests/terminal/suite_in_tmux.h"

namespace {

constexpr double kWaitSeconds = 10;
constexpr double kTargetSeconds = 0.05;

// CPU seconds a process has run, from the scheduler's count in nanoseconds (finer than the
// clock ticks of /proc/<pid>/stat).
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    in >> nanoseconds;
    return nanoseconds / 1e9;
}

}  // namespace

int main() {
    if (!std::getenv("CAMPO_BUILD_DIR")) setenv("CAMPO_BUILD_DIR", CAMPO_BUILD_DIR, 1);
    if (!terminal_test::TmuxSession::Available()) {
        std::puts("terminal idle CPU: skipped, tmux is not installed");
        return 0;
    }
    terminal_test::SuiteInTmux suite("etapa-1");
    if (!suite.WaitForText("<Tecla> Continuar")) {
        std::fprintf(stderr, "etapa-1 did not show its title screen\n");
        return 1;
    }
    suite.tmux().Keys({"Enter"});
    if (!suite.WaitForText("Menú principal")) {
        std::fprintf(stderr, "etapa-1 did not show its main menu\n");
        return 1;
    }
    const pid_t pid = suite.ProgramPid();
    const double before = CpuSeconds(pid);
    std::this_thread::sleep_for(std::chrono::duration<double>(kWaitSeconds));
    const double used = CpuSeconds(pid) - before;
    suite.tmux().Keys({"Escape"});
    std::printf(
        "terminal idle CPU: %.3f s in %.0f s at the main menu, polling for its key "
        "(target < %.2f s: %s)\n",
        used, kWaitSeconds, kTargetSeconds, used < kTargetSeconds ? "met" : "MISSED");

    // Waiting for a terminal large enough must sleep too.
    terminal_test::SuiteInTmux small("etapa-1", 60, 20);
    if (!small.WaitForText("demasiado pequeño")) {
        std::fprintf(stderr, "etapa-1 did not say the terminal is too small\n");
        return 1;
    }
    const double small_before = CpuSeconds(small.ProgramPid());
    std::this_thread::sleep_for(std::chrono::duration<double>(kWaitSeconds));
    const double small_used = CpuSeconds(small.ProgramPid()) - small_before;
    small.tmux().Keys({"C-c"});
    std::printf(
        "terminal idle CPU: %.3f s in %.0f s waiting for a larger terminal (target < %.2f s: %s)\n",
        small_used, kWaitSeconds, kTargetSeconds, small_used < kTargetSeconds ? "met" : "MISSED");
    return used < kTargetSeconds && small_used < kTargetSeconds ? 0 : 1;
}
