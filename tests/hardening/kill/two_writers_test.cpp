// Two etapa0 processes saving into one folder at the same time, through redirection (which
// saves as the editor does): each one's files end whole with its own text, and a name both
// write ends with one writer's whole text, never a mix and never missing. On a FAT drive too,
// where nothing can be staged without a name of its own.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <thread>

#include "tests/hardening/kill/kill_run.h"
#include "tests/hardening/small_disk.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    const char* name;
    const char* dos;  // the folder both write into
    bool fat;         // drive A on FAT, its disk DISCO1 holding the folder
    int own_files, shared_files;
};

// FAT finds a name by reading the whole folder: fewer files keep its run short.
const Folder kFolders[] = {
    {"folder_of_drive_c", "c:\\prueba\\", false, 1500, 100},
    {"fat_disk", "a:\\", true, 400, 40},
};

void PrintTo(const Folder& folder, std::ostream* out) { *out << folder.name; }

std::string Text(char writer, int number) {
    // Long enough that a mix of two writers could not pass for either.
    std::string text = std::string(1, writer) + std::to_string(number) + " ";
    while (text.size() < 100)
        text += char(writer == 'A' ? 'a' + text.size() % 26 : 'Z' - text.size() % 26);
    return text;
}

std::string Name(char writer, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%c%04d.TXT", writer, number);
    return name;
}

std::string Script(const Folder& folder, char writer) {
    std::string keys = "5";
    const int every = folder.own_files / folder.shared_files;
    for (int i = 0; i < folder.own_files; ++i) {
        keys += "echo " + Text(writer, i) + ">" + folder.dos + Name(writer, i) + "\n";
        if (i % every == 0)
            keys +=
                "echo " + Text(writer, i / every) + ">" + folder.dos + Name('S', i / every) + "\n";
    }
    return keys + "exit\n";
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class TwoWriters : public ::testing::TestWithParam<Folder> {};

TEST_P(TwoWriters, SaveIntoOneFolderWithoutTouchingEachOthersFiles) {
    const Folder& where = GetParam();
    const int own_files = where.own_files, shared_files = where.shared_files;
    fs::path base = fs::temp_directory_path() /
                    ("campo-two-writers-" + std::to_string(getpid()) + "-" + where.name);
    fs::remove_all(base);
    KillRun runs[2];
    for (int i = 0; i < 2; ++i) {
        runs[i].drive_c = base / "c";
        runs[i].drive_a = base / "a";
        runs[i].work = base / ("work" + std::to_string(i));
    }
    fs::create_directories(base);
    fs::copy(testing_support::BuildDir() / "drive-c", base / "c", fs::copy_options::recursive);
    fs::create_directories(base / "c" / "PRUEBA");
    std::unique_ptr<FatDisk> fat;
    if (where.fat) {
        fat = std::make_unique<FatDisk>(base / "a", 32);
        if (!fat->mounted()) GTEST_SKIP() << fat->why_not();
        fs::create_directories(base / "a" / "DISCO1");
        std::ofstream(base / "a" / ".inserted-disk") << "DISCO1\n";
    }
    int status[2] = {-1, -1};
    std::thread a([&] { status[0] = runs[0].Run(Script(where, 'A'), 0); });
    std::thread b([&] { status[1] = runs[1].Run(Script(where, 'B'), 0); });
    a.join();
    b.join();
    ASSERT_TRUE(WIFEXITED(status[0]) && WIFEXITED(status[1]));

    fs::path folder = where.fat ? base / "a" / "DISCO1" : base / "c" / "PRUEBA";
    int wrong = 0;
    for (char writer : {'A', 'B'})
        for (int i = 0; i < own_files; ++i)
            if (Read(folder / Name(writer, i)) != Text(writer, i) + "\r\n" && ++wrong < 5)
                ADD_FAILURE() << Name(writer, i) << ": " << Read(folder / Name(writer, i));
    EXPECT_EQ(wrong, 0);
    for (int i = 0; i < shared_files; ++i) {
        std::string text = Read(folder / Name('S', i));
        EXPECT_TRUE(text == Text('A', i) + "\r\n" || text == Text('B', i) + "\r\n")
            << Name('S', i) << ": " << text;
    }
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, size_t(2 * own_files + shared_files));
    fat.reset();
    if (!HasFailure()) fs::remove_all(base);
}

INSTANTIATE_TEST_SUITE_P(Folders, TwoWriters, ::testing::ValuesIn(kFolders),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
