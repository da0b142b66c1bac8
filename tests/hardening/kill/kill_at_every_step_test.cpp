// Commands that change a drive, killed with SIGKILL before each of their changes to the file
// system in turn, from the first to the last. After each kill the next command that looks at
// the drive runs, and the drive must then hold what it held before the command or what the
// command makes of it, exactly: nothing lost, nothing half-written, nothing left behind.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <functional>
#include <set>

#include "tests/hardening/kill/kill_run.h"
#include "tests/hardening/small_disk.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using Tree = std::map<std::string, std::string>;

struct Drives {
    fs::path c, a;  // a: the folder of drive A, one folder a disk in it
    fs::path Prueba() const { return c / "PRUEBA"; }
};

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string Pattern(size_t bytes, char first) {
    std::string text(bytes, ' ');
    for (size_t i = 0; i < bytes; ++i) text[i] = char(first + i % 23);
    return text;
}

void LayOutDisk(const fs::path& disk, char first) {
    for (int i = 1; i <= 6; ++i)
        Write(disk / ("F" + std::to_string(i) + ".TXT"), Pattern(size_t(i) * 700, first));
    Write(disk / "SUB" / "HONDO.DAT", Pattern(3000, char(first + 1)));
}

// What a command is judged by: a view of the drives that must match the view before the
// command or after it.
Tree DiskView(const Drives& drives) {
    Tree view = TreeOf(drives.a);
    view.erase(".inserted-disk");  // which disk is in the drive is judged on its own
    return view;
}
Tree PruebaView(const Drives& drives) { return TreeOf(drives.Prueba()); }
Tree BothView(const Drives& drives) {
    Tree view = PruebaView(drives);
    for (auto& [name, content] : DiskView(drives)) view["A:/" + name] = content;
    return view;
}

// What drive A's folder is.
enum class DriveA {
    Folder,      // a folder of the same file system as drive C
    SecondDisk,  // a file system of its own, so that a move must copy
    Fat,         // a FAT file system: staged files have random names, attributes a table
};

enum class Judge {
    OldOrNew,      // exactly one of the two
    OldNewOrBoth,  // a move: the file may be in both places for a moment, never in neither
    PartOfTheOld,  // a removal: whatever is left is whole and as it was
};

struct Scenario {
    const char* name;
    std::function<void(const Drives&)> lay_out;
    std::string keys;  // typed at etapa0's DOS prompt
    std::function<Tree(const Drives&)> view;
    Judge judge = Judge::OldOrNew;
    DriveA drive_a = DriveA::Folder;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

// The next command that meets what a killed one left: it lists every folder concerned.
constexpr const char* kNextCommand = "5dir a:\\ /s\ndir c:\\prueba /s\nexit\n";

const Scenario kScenarios[] = {
    {"format",
     [](const Drives& d) {
         LayOutDisk(d.a / "DISCO1", 'a');
         Write(d.a / "DISCO1" / ".campo-formateado" / "ANTES.TXT", "de un formato anterior");
     },
     "5format a:\n\nsPRUEBA\nnexit\n", DiskView},
    {"format_unconditional", [](const Drives& d) { LayOutDisk(d.a / "DISCO1", 'a'); },
     "5format a: /u\n\ns\nnexit\n", DiskView},
    {"unformat",
     [](const Drives& d) {
         LayOutDisk(d.a / "DISCO1" / ".campo-formateado", 'a');
         Write(d.a / "DISCO1" / "DESPUES.TXT", "escrito después del formato");
     },
     "5unformat a:\nsexit\n", DiskView},
    {"diskcopy",
     [](const Drives& d) {
         LayOutDisk(d.a / "DISCO1", 'a');
         LayOutDisk(d.a / "DISCO2", 'k');
         Write(d.a / "DISCO2" / "SOLO2.TXT", "solo en el disco 2");
     },
     "5diskcopy a: a:\n1\n2\nnexit\n", DiskView},
    {"copy_over_a_file",
     [](const Drives& d) {
         Write(d.Prueba() / "NUEVO.TXT", Pattern(5000, 'n'));
         Write(d.Prueba() / "DESTINO" / "VIEJO.TXT", Pattern(4000, 'v'));
     },
     "5copy c:\\prueba\\nuevo.txt c:\\prueba\\destino\\viejo.txt\nsexit\n", PruebaView},
    {"move_across_drives",
     [](const Drives& d) {
         Write(d.Prueba() / "GRANDE.DAT", Pattern(200000, 'g'));
         fs::create_directories(d.a / "DISCO1");
     },
     "5move c:\\prueba\\grande.dat a:\\\nexit\n", BothView, Judge::OldNewOrBoth,
     DriveA::SecondDisk},
    {"deltree",
     [](const Drives& d) {
         LayOutDisk(d.Prueba() / "OBRAS", 'd');
         LayOutDisk(d.Prueba() / "OBRAS" / "MAS", 'e');
     },
     "5deltree /y c:\\prueba\\obras\nexit\n", PruebaView, Judge::PartOfTheOld},
    {"editor_save", [](const Drives& d) { Write(d.Prueba() / "NOTAS.TXT", "línea uno\r\n"); },
     "5edit c:\\prueba\\notas.txt\n{END}, y más{ENTER}otra línea{F10}g{F10}sexit\n", PruebaView},
    {"copy_over_a_file_on_fat",
     [](const Drives& d) {
         Write(d.Prueba() / "NUEVO.TXT", Pattern(5000, 'n'));
         Write(d.a / "DISCO1" / "viejo.txt", Pattern(4000, 'v'));
         Write(d.a / "DISCO1" / "OTRO.TXT", Pattern(300, 'o'));
     },
     "5copy c:\\prueba\\nuevo.txt a:\\viejo.txt\nsexit\n", DiskView, Judge::OldOrNew, DriveA::Fat},
    {"editor_save_on_fat",
     [](const Drives& d) { Write(d.a / "DISCO1" / "notas.txt", "línea uno\r\n"); },
     "5edit a:\\notas.txt\n{END}, y más{ENTER}otra línea{F10}g{F10}sexit\n", DiskView,
     Judge::OldOrNew, DriveA::Fat},
    {"diskcopy_on_fat",
     [](const Drives& d) {
         LayOutDisk(d.a / "DISCO1", 'a');
         LayOutDisk(d.a / "DISCO2", 'k');
     },
     "5diskcopy a: a:\n1\n2\nnexit\n", DiskView, Judge::OldOrNew, DriveA::Fat},
};

class KillAtEveryStep : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("campo-kill-" + std::to_string(getpid()) + "-" + GetParam().name);
        fs::remove_all(base_);
        fs::create_directories(base_);
        drives_.c = base_ / "c";
        drives_.a = base_ / "a";
        fs::create_directories(drives_.a);
        fs::copy(testing_support::BuildDir() / "drive-c", drives_.c, fs::copy_options::recursive);
        if (GetParam().drive_a == DriveA::SecondDisk) {
            disk_ = std::make_unique<SmallDisk>(drives_.a, 8 << 20);
            if (!disk_->mounted()) GTEST_SKIP() << "no second file system to move across";
        }
        if (GetParam().drive_a == DriveA::Fat) {
            fat_ = std::make_unique<FatDisk>(drives_.a, 16);
            if (!fat_->mounted()) GTEST_SKIP() << fat_->why_not();
        }
        run_.drive_c = drives_.c;
        run_.drive_a = drives_.a;
        run_.work = base_ / "work";
    }
    void TearDown() override {
        disk_.reset();
        fat_.reset();
        std::error_code error;
        if (!HasFailure()) fs::remove_all(base_, error);
    }
    // The drives as the scenario lays them out, with the first disk in drive A.
    void Reset() {
        std::error_code error;
        fs::remove_all(drives_.Prueba(), error);
        for (const auto& entry : fs::directory_iterator(drives_.a)) fs::remove_all(entry.path());
        fs::create_directories(drives_.Prueba());
        GetParam().lay_out(drives_);
        Write(drives_.a / ".inserted-disk", "DISCO1\n");
    }

    Drives drives_;
    KillRun run_;
    fs::path base_;
    std::unique_ptr<SmallDisk> disk_;
    std::unique_ptr<FatDisk> fat_;
};

std::string Describe(const Tree& tree) {
    std::string text;
    for (const auto& [name, content] : tree)
        text += "  " + name + " (" + std::to_string(content.size()) + " bytes)\n";
    return text;
}

TEST_P(KillAtEveryStep, LeavesTheOldStateOrTheNewOne) {
    const Scenario& scenario = GetParam();
    Reset();
    const Tree old_view = scenario.view(drives_);
    long changes = 0;
    int status = run_.Run(scenario.keys, 0, &changes);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_GT(changes, 0);
    run_.Run(kNextCommand, 0);
    const Tree new_view = scenario.view(drives_);
    ASSERT_NE(old_view, new_view) << "the command changed nothing:\n" << Describe(new_view);
    Tree both = old_view;
    both.insert(new_view.begin(), new_view.end());

    for (long kill_at = 1; kill_at <= changes; ++kill_at) {
        SCOPED_TRACE("killed before change " + std::to_string(kill_at) + " of " +
                     std::to_string(changes));
        Reset();
        int killed = run_.Run(scenario.keys, kill_at);
        ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << killed;
        ASSERT_TRUE(WIFEXITED(run_.Run(kNextCommand, 0)));
        Tree view = scenario.view(drives_);
        switch (scenario.judge) {
            case Judge::OldOrNew:
                EXPECT_TRUE(view == old_view || view == new_view) << Describe(view);
                break;
            case Judge::OldNewOrBoth:
                EXPECT_TRUE(view == old_view || view == new_view || view == both) << Describe(view);
                break;
            case Judge::PartOfTheOld:
                for (const auto& [name, content] : view)
                    EXPECT_TRUE(old_view.contains(name) && old_view.at(name) == content) << name;
                break;
        }
        // The disk that was in the drive is still there, and still the one in it.
        std::ifstream inserted(drives_.a / ".inserted-disk");
        std::string disk;
        std::getline(inserted, disk);
        EXPECT_TRUE(fs::is_directory(drives_.a / disk)) << disk;
        if (HasFailure()) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, KillAtEveryStep, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
