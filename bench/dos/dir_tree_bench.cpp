// dir /s of a tree of 100 000 files (CAMPO_BENCH_DIR_FILES to change it) against find over the
// same tree, on two cores and on every core the run may use: plain find, which reads only the
// names, and find printing each file's size and time, which looks at every file as dir must
// (dir reads each file's DOS attributes as well). The sides take turns, best of five each.
// Target: dir at most twice plain find's time on two cores.

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench_support.h"
#include "dos/command_context.h"
#include "dos/commands/dir_walk.h"
#include "dos/run_line.h"

namespace {

struct Times {
    double dir = 1e30, find = 1e30, find_each_file = 1e30;
};

// Times the three on the first `cores` of the CPUs in `allowed`; the threads dir starts, and
// the tools, inherit them.
Times TimeOn(const cpu_set_t& allowed, int cores, drives::DriveMap& drives,
             const std::filesystem::path& folder) {
    cpu_set_t chosen;
    CPU_ZERO(&chosen);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu)
        if (CPU_ISSET(cpu, &allowed)) {
            CPU_SET(cpu, &chosen);
            ++taken;
        }
    sched_setaffinity(0, sizeof chosen, &chosen);
    bench::NullTerminal terminal;
    Times best;
    for (int round = 0; round < 5; ++round) {
        best.dir = std::min(best.dir, bench::BestTime(1, [&] {
                                dos::CommandContext context{terminal, drives};
                                (void)dos::RunLine(context, "dir c:\\ /s");
                            }));
        best.find = std::min(best.find, bench::BestTime(1, [&] {
                                 bench::RunTool({"find", folder.string()});
                             }));
        best.find_each_file =
            std::min(best.find_each_file, bench::BestTime(1, [&] {
                         bench::RunTool({"find", folder.string(), "-printf", "%s %T@ %p\n"});
                     }));
    }
    sched_setaffinity(0, sizeof allowed, &allowed);
    return best;
}

}  // namespace

int main() {
    const char* count_text = std::getenv("CAMPO_BENCH_DIR_FILES");
    size_t files = count_text ? size_t(std::strtoul(count_text, nullptr, 10)) : 100000;
    std::filesystem::path folder = bench::ScratchFolder("dir");
    const size_t per_folder = 1000;
    for (size_t i = 0; i < files; ++i) {
        std::filesystem::path sub = folder / ("D" + std::to_string(i / per_folder));
        if (i % per_folder == 0) std::filesystem::create_directories(sub);
        std::ofstream(sub / ("F" + std::to_string(i) + ".TXT")) << "x";
    }
    drives::DriveMap drives({{'C', folder}});
    cpu_set_t allowed;
    sched_getaffinity(0, sizeof allowed, &allowed);
    int all = CPU_COUNT(&allowed);
    for (int cores : {2, all}) {
        if (cores > all) continue;
        Times best = TimeOn(allowed, cores, drives, folder);
        std::printf(
            "dir /s of %zu files on %d cores: dir %.3f s, find %.3f s, find printing each file's "
            "size and time %.3f s\n",
            files, cores, best.dir, best.find, best.find_each_file);
        double ratio = best.dir / best.find;
        if (cores == 2)
            std::printf("ratio dir/find on 2 cores %.2f (target <= 2.00: %s)\n", ratio,
                        ratio <= 2.0 ? "met" : "MISSED");
        else
            std::printf("ratio dir/find on %d cores %.2f (no target)\n", cores, ratio);
        std::printf("ratio dir/find printing each file on %d cores %.2f (no target)\n", cores,
                    best.dir / best.find_each_file);
        if (cores == all) break;  // a machine of two cores has nothing more to show
    }
    std::filesystem::remove_all(folder);
    return 0;
}
