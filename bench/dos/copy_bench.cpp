// copy of one large file (1 GiB unless CAMPO_BENCH_COPY_MIB says otherwise) through the
// interpreter's copy command, against cp. Prints both times and the ratio cp / copy (the
// target is at least 0.9). Each side's best of five, run in turns, each after a sync so that
// neither pays for the other's writing.

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench_support.h"
#include "dos/command_context.h"
#include "dos/run_line.h"

int main() {
    const char* mib_text = std::getenv("CAMPO_BENCH_COPY_MIB");
    size_t mib = mib_text ? size_t(std::strtoul(mib_text, nullptr, 10)) : 1024;
    std::filesystem::path folder = bench::ScratchFolder("copy");
    {
        // Data that no file system can skip as holes.
        std::ofstream out(folder / "GRANDE.DAT", std::ios::binary);
        std::vector<char> block(size_t(1) << 20);
        for (size_t i = 0; i < block.size(); ++i) block[i] = char((i * 2654435761u) >> 13);
        for (size_t i = 0; i < mib; ++i) {
            block[0] = char(i);
            out.write(block.data(), long(block.size()));
        }
        if (!out.flush()) {
            std::fprintf(stderr, "copy_bench: can't write %zu MiB in %s\n", mib, folder.c_str());
            return 1;
        }
    }
    drives::DriveMap drives({{'C', folder}});
    bench::NullTerminal terminal;
    double ours = 1e30, theirs = 1e30;
    for (int round = 0; round < 5; ++round) {
        std::filesystem::remove(folder / "copia.dat");  // the spelling the line gives it
        sync();
        ours = std::min(ours, bench::BestTime(1, [&] {
                            dos::CommandContext context{terminal, drives};
                            if (dos::RunLine(context, "copy c:\\grande.dat c:\\copia.dat") != 0)
                                std::fprintf(stderr, "copy failed\n");
                        }));
        std::filesystem::remove(folder / "CP.DAT");
        sync();
        theirs = std::min(theirs, bench::BestTime(1, [&] {
                              if (!bench::RunTool({"cp", (folder / "GRANDE.DAT").string(),
                                                   (folder / "CP.DAT").string()}))
                                  std::fprintf(stderr, "cp failed\n");
                          }));
    }
    std::printf(
        "copy of %zu MiB: copy %.3f s, cp %.3f s, ratio cp/copy %.2f (target >= 0.90: %s)\n", mib,
        ours, theirs, theirs / ours, theirs / ours >= 0.90 ? "met" : "MISSED");
    std::filesystem::remove_all(folder);
    return 0;
}
