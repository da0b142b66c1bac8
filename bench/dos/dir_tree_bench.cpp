// dir /s of a tree of 100 000 files (CAMPO_BENCH_DIR_FILES to change it) against find over the
// same tree: plain find, which reads only the names, and find printing each file's size and
// date as dir does, which has to look at every file as dir must. Prints the times and both
// ratios (the target is at most 2). dir looks at the files on one thread a core, up to eight, so
// the ratio depends on how many cores the run may use.

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench_support.h"
#include "dos/command_context.h"
#include "dos/commands/dir_walk.h"
#include "dos/run_line.h"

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
    bench::NullTerminal terminal;
    double ours = 1e30, theirs = 1e30, theirs_with_details = 1e30;
    for (int round = 0; round < 3; ++round) {
        ours = std::min(ours, bench::BestTime(1, [&] {
                            dos::CommandContext context{terminal, drives};
                            (void)dos::RunLine(context, "dir c:\\ /s");
                        }));
        theirs = std::min(theirs, bench::BestTime(1, [&] {
                              bench::RunTool({"find", folder.string()});
                          }));
        theirs_with_details = std::min(
            theirs_with_details, bench::BestTime(1, [&] {
                bench::RunTool({"find", folder.string(), "-printf", "%s %TY-%Tm-%Td %TH:%TM %p\n"});
            }));
    }
    std::printf(
        "dir /s of %zu files (%u scanning threads): dir %.3f s, find %.3f s, find -printf (sizes "
        "and dates) %.3f s\n",
        files, dos::DirWalk::DefaultThreads(), ours, theirs, theirs_with_details);
    std::printf("ratio dir/find %.2f, dir/find -printf %.2f (target <= 2.00)\n", ours / theirs,
                ours / theirs_with_details);
    std::filesystem::remove_all(folder);
    return 0;
}
