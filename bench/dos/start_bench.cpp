// The interpreter's start for one command line, as every program pays it for
// "attrib -h c:\campo.ini": a fresh drive map and the line run. Prints the mean time of one
// (the target is under 1 ms).

#include <sys/xattr.h>

#include <cstdio>
#include <fstream>

#include "bench_support.h"
#include "dos/command_context.h"
#include "dos/run_line.h"

int main() {
    std::filesystem::path folder = bench::ScratchFolder("start");
    std::ofstream(folder / "CAMPO.INI", std::ios::binary) << "C:\\CAMPO\\\r\n";
    std::filesystem::create_directories(folder / "CAMPO" / "DATOS" / "ETAPA");
    bench::NullTerminal terminal;
    constexpr int kLines = 2000;
    double total = bench::BestTime(3, [&] {
        for (int i = 0; i < kLines; ++i) {
            drives::DriveMap drives({{'A', folder / "a"}, {'C', folder}});
            dos::CommandContext context{terminal, drives};
            (void)dos::RunLine(context,
                               i % 2 ? "attrib +h c:\\campo.ini" : "attrib -h c:\\campo.ini");
        }
    });
    double milliseconds = total / kLines * 1000;
    std::printf("interpreter start for one line: %.3f ms (target < 1 ms: %s)\n", milliseconds,
                milliseconds < 1 ? "met" : "MISSED");
    std::filesystem::remove_all(folder);
    return 0;
}
