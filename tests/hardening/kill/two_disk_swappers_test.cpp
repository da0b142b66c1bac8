// Two programs swapping disks of one drive at the same moment, each many times over: diskcopy
// against diskcopy, and diskcopy against format, on one target disk. Every run must do what it
// was asked in full, the disks nobody targets must stay exactly as they were, and the target
// must end as one whole disk that some run made, with nothing else left in the drive's folder.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "tests/hardening/kill/kill_run.h"
#include "tests/hardening/small_disk.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

constexpr int kRuns = 25;  // by each of the two programs

struct Swapper {
    const char* line;  // the command, as campo-dos /c runs it
    const char* keys;  // its answers: which disks, and the rest of its questions
    const char* done;  // what it prints when it has done its work
};

const Swapper kCopyOneToThree{"diskcopy a: a:", "1\n3\nn\n", "Copia del disco completada."};
const Swapper kCopyTwoToThree{"diskcopy a: a:", "2\n3\nn\n", "Copia del disco completada."};
const Swapper kFormatThree{"format a:", "3\ns\n\nn\n", "Formato completado."};

struct Contest {
    const char* name;
    Swapper first, second;
    bool fat = false;  // drive A on FAT, whose renames can't refuse to replace a folder
};

const Contest kContests[] = {
    {"diskcopy_against_diskcopy", kCopyOneToThree, kCopyTwoToThree},
    {"diskcopy_against_format", kCopyOneToThree, kFormatThree},
    {"format_against_format", kFormatThree, kFormatThree},
    {"diskcopy_against_format_on_fat", kCopyOneToThree, kFormatThree, true},
};

void PrintTo(const Contest& contest, std::ostream* out) { *out << contest.name; }

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Runs campo-dos /c LINE with `keys` on standard input; gives back what it printed.
std::string RunCampoDos(const fs::path& base, const Swapper& swapper, int run) {
    fs::path work = base / ("work-" + std::to_string(getpid()) + "-" + std::to_string(run));
    fs::path keys = work.string() + ".keys", out = work.string() + ".out";
    std::ofstream(keys, std::ios::binary) << swapper.keys;
    fs::path program = testing_support::BuildDir() / "bin" / "campo-dos";
    pid_t child = fork();
    if (child == 0) {
        int in = open(keys.c_str(), O_RDONLY);
        int printed = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, STDIN_FILENO);
        dup2(printed, STDOUT_FILENO);
        dup2(printed, STDERR_FILENO);
        setenv("CAMPO_DISPLAY", "headless", 1);
        unsetenv("CAMPO_CAPTURE");
        setenv("CAMPO_DRIVE_C", (base / "c").c_str(), 1);
        setenv("CAMPO_DRIVE_A", (base / "a").c_str(), 1);
        setenv("HOME", base.c_str(), 1);
        execl(program.c_str(), program.c_str(), "/c", swapper.line, nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(out, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "\n[status " + std::to_string(status) + "]";
    return text;
}

class TwoDiskSwappers : public ::testing::TestWithParam<Contest> {};

TEST_P(TwoDiskSwappers, EachRunDoesItsWholeWorkAndTheDriveEndsWhole) {
    const Contest& contest = GetParam();
    fs::path base = fs::temp_directory_path() /
                    ("campo-swappers-" + std::to_string(getpid()) + "-" + contest.name);
    fs::remove_all(base);
    fs::create_directories(base / "c");
    const fs::path drive = base / "a";
    std::unique_ptr<FatDisk> fat;
    if (contest.fat) {
        fat = std::make_unique<FatDisk>(drive, 16);
        if (!fat->mounted()) GTEST_SKIP() << fat->why_not();
    }
    for (int i = 1; i <= 5; ++i) {
        Write(drive / "DISCO1" / ("UNO" + std::to_string(i) + ".TXT"), std::string(900 * i, '1'));
        Write(drive / "DISCO2" / ("DOS" + std::to_string(i) + ".TXT"), std::string(700 * i, '2'));
    }
    Write(drive / "DISCO1" / "SUB" / "HONDO.DAT", "hondo");
    Write(drive / "DISCO3" / "TRES.TXT", "el disco que se reemplaza");
    const Tree one = TreeOf(drive / "DISCO1"), two = TreeOf(drive / "DISCO2");
    const Tree three = TreeOf(drive / "DISCO3");

    std::vector<std::string> failures[2];
    auto loop = [&](int side, const Swapper& swapper) {
        for (int run = 0; run < kRuns; ++run) {
            std::string printed = RunCampoDos(base, swapper, side * kRuns + run);
            if (printed.find(swapper.done) == std::string::npos ||
                printed.find("[status") != std::string::npos)
                failures[side].push_back(printed);
        }
    };
    std::thread first(loop, 0, contest.first), second(loop, 1, contest.second);
    first.join();
    second.join();
    for (const auto& side : failures)
        for (size_t i = 0; i < side.size() && i < 2; ++i)
            ADD_FAILURE() << side.size() << " runs did not finish; one printed:\n" << side[i];

    EXPECT_EQ(TreeOf(drive / "DISCO1"), one);
    EXPECT_EQ(TreeOf(drive / "DISCO2"), two);
    // The target is a whole copy of a source, or a formatted disk keeping a whole disk that
    // was there before it: the first target, a copy, or another formatted disk.
    Tree target = TreeOf(drive / "DISCO3");
    auto kept_inside = [](const Tree& tree, const std::string& folder) {
        Tree inside;
        for (const auto& [name, content] : tree)
            if (name.starts_with(folder + "/")) inside[name.substr(folder.size() + 1)] = content;
        return inside;
    };
    bool whole = target == one || target == two;
    if (!whole && target.contains(".campo-formateado")) {
        Tree kept = kept_inside(target, ".campo-formateado");
        whole = target.size() == kept.size() + 1 &&
                (kept == one || kept == two || kept == three || kept.empty());
    }
    std::string listed;
    for (const auto& [name, content] : target) listed += "  " + name + "\n";
    EXPECT_TRUE(whole) << "DISCO3 holds:\n" << listed;
    std::set<std::string> in_drive;
    for (const auto& entry : fs::directory_iterator(drive))
        in_drive.insert(entry.path().filename().string());
    EXPECT_EQ(in_drive, (std::set<std::string>{".inserted-disk", "DISCO1", "DISCO2", "DISCO3"}));
    fat.reset();
    if (!HasFailure()) fs::remove_all(base);
}

INSTANTIATE_TEST_SUITE_P(Commands, TwoDiskSwappers, ::testing::ValuesIn(kContests),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
