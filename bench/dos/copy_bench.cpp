// The interpreter's copy command against cp, in two cases, each side's best of five, run in
// turns, each after a sync so that neither pays for the other's writing:
// - one large file (1 GiB unless CAMPO_BENCH_COPY_MIB says otherwise), "copy a b" against
//   "cp a b": the ratio cp / copy, target at least 0.9;
// - many small files spelt in lower case on the host (4000 unless CAMPO_BENCH_COPY_FILES says
//   otherwise), "copy src\*.* d:\" into an empty drive against "cp -r": the ratio copy / cp,
//   target at most 2. Every name such a copy looks up is one the host spells otherwise, so it
//   shows whether a lookup costs the whole folder.

#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "bench_support.h"
#include "dos/command_context.h"
#include "dos/run_line.h"

namespace fs = std::filesystem;

namespace {

size_t Setting(const char* variable, size_t fallback) {
    const char* text = std::getenv(variable);
    return text && *text ? size_t(std::strtoul(text, nullptr, 10)) : fallback;
}

bool LargeFile(const fs::path& folder) {
    size_t mib = Setting("CAMPO_BENCH_COPY_MIB", 1024);
    fs::create_directories(folder);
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
            return false;
        }
    }
    drives::DriveMap drives({{'C', folder}});
    bench::NullTerminal terminal;
    double ours = 1e30, theirs = 1e30;
    for (int round = 0; round < 5; ++round) {
        fs::remove(folder / "COPIA.DAT");
        sync();
        ours = std::min(ours, bench::BestTime(1, [&] {
                            dos::CommandContext context{terminal, drives};
                            if (dos::RunLine(context, "copy c:\\grande.dat c:\\copia.dat") != 0)
                                std::fprintf(stderr, "copy failed\n");
                        }));
        fs::remove(folder / "CP.DAT");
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
    return true;
}

bool ManySmallFiles(const fs::path& folder) {
    size_t files = Setting("CAMPO_BENCH_COPY_FILES", 4000);
    fs::path source = folder / "c" / "src";
    fs::create_directories(source);
    for (size_t i = 1; i <= files; ++i) {
        std::ofstream out(source / ("f" + std::to_string(i) + ".txt"), std::ios::binary);
        out << "line " << i << "\r\n";
        if (!out.flush()) {
            std::fprintf(stderr, "copy_bench: can't write %zu files in %s\n", files,
                         source.c_str());
            return false;
        }
    }
    fs::path ours_folder = folder / "d", theirs_folder = folder / "cp";
    drives::DriveMap drives({{'C', folder / "c"}, {'D', ours_folder}});
    bench::NullTerminal terminal;
    double ours = 1e30, theirs = 1e30;
    for (int round = 0; round < 5; ++round) {
        fs::remove_all(ours_folder);
        fs::create_directories(ours_folder);
        sync();
        ours = std::min(ours, bench::BestTime(1, [&] {
                            dos::CommandContext context{terminal, drives};
                            if (dos::RunLine(context, "copy c:\\src\\*.* d:\\") != 0)
                                std::fprintf(stderr, "copy failed\n");
                        }));
        fs::remove_all(theirs_folder);
        sync();
        theirs =
            std::min(theirs, bench::BestTime(1, [&] {
                         if (!bench::RunTool({"cp", "-r", source.string(), theirs_folder.string()}))
                             std::fprintf(stderr, "cp failed\n");
                     }));
    }
    size_t copied = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(ours_folder)) ++copied;
    if (copied != files) std::fprintf(stderr, "copy made %zu files of %zu\n", copied, files);
    std::printf(
        "copy of %zu small lower-case files: copy %.3f s, cp -r %.3f s, ratio copy/cp %.2f "
        "(target <= 2.00: %s)\n",
        files, ours, theirs, ours / theirs, ours / theirs <= 2.0 ? "met" : "MISSED");
    return copied == files;
}

}  // namespace

int main() {
    fs::path folder = bench::ScratchFolder("copy");
    bool done = LargeFile(folder / "large") && ManySmallFiles(folder / "small");
    fs::remove_all(folder);
    return done ? 0 : 1;
}
