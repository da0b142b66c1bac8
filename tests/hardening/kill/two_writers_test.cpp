// Two etapa0 processes saving into one folder at the same time, through redirection (which
// saves as the editor does): each one's files end whole with its own text, and a name both
// write ends with one writer's whole text, never a mix and never missing.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <thread>

#include "tests/hardening/kill/kill_run.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOwnFiles = 1500, kSharedFiles = 100;

std::string Text(char writer, int number) {
    // Long enough that a mix of two writers could not pass for either.
    std::string text = std::string(1, writer) + std::to_string(number) + " ";
    while (text.size() < 100)
        text += char(writer == 'A' ? 'a' + text.size() % 26 : 'Z' - text.size() % 26);
    return text;
}

std::string Name(char writer, int number) {
    char name[16];
    std::snprintf(name, sizeof name, "%c%04d.TXT", writer, number);
    return name;
}

std::string Script(char writer) {
    std::string keys = "5";
    for (int i = 0; i < kOwnFiles; ++i) {
        keys += "echo " + Text(writer, i) + ">c:\\prueba\\" + Name(writer, i) + "\n";
        if (i % (kOwnFiles / kSharedFiles) == 0) {
            int shared = i / (kOwnFiles / kSharedFiles);
            keys += "echo " + Text(writer, shared) + ">c:\\prueba\\" + Name('S', shared) + "\n";
        }
    }
    return keys + "exit\n";
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TwoWriters, SaveIntoOneFolderWithoutTouchingEachOthersFiles) {
    fs::path base = fs::temp_directory_path() / ("campo-two-writers-" + std::to_string(getpid()));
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
    int status[2] = {-1, -1};
    std::thread a([&] { status[0] = runs[0].Run(Script('A'), 0); });
    std::thread b([&] { status[1] = runs[1].Run(Script('B'), 0); });
    a.join();
    b.join();
    ASSERT_TRUE(WIFEXITED(status[0]) && WIFEXITED(status[1]));

    fs::path folder = base / "c" / "PRUEBA";
    int wrong = 0;
    for (char writer : {'A', 'B'})
        for (int i = 0; i < kOwnFiles; ++i)
            if (Read(folder / Name(writer, i)) != Text(writer, i) + "\r\n" && ++wrong < 5)
                ADD_FAILURE() << Name(writer, i) << ": " << Read(folder / Name(writer, i));
    EXPECT_EQ(wrong, 0);
    for (int i = 0; i < kSharedFiles; ++i) {
        std::string text = Read(folder / Name('S', i));
        EXPECT_TRUE(text == Text('A', i) + "\r\n" || text == Text('B', i) + "\r\n")
            << Name('S', i) << ": " << text;
    }
    size_t entries = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, size_t(2 * kOwnFiles + kSharedFiles));
    if (!HasFailure()) fs::remove_all(base);
}

}  // namespace
