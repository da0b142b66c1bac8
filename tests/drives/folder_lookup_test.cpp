// Lookups inside a FolderLookupScope answer exactly what a fresh listing of the folder answers,
// while the folder changes under them in every way a command or another process can change it:
// case twins coming and going, long names and ~N names shifting, renames over other entries,
// private names, and the folder itself replaced by another at the same path.

#include "drives/folder_lookup.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "cp850/cp850.h"
#include "drives/dos_directory.h"
#include "drives/dos_names.h"

namespace fs = std::filesystem;

namespace {

class FolderLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("campo-folder-lookup-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(folder());
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path folder() const { return root_ / "carpeta"; }

    // What a listing made now says each DOS name reaches.
    std::map<std::string, std::string> Listed() const {
        std::map<std::string, std::string> names;
        if (auto entries = drives::ListDosEntries(folder()))
            for (const drives::DosEntry& entry : *entries) names[entry.dos_name] = entry.host_name;
        return names;
    }

    // Every name asked for is answered as the listing answers it.
    void ExpectSameAnswers(const std::set<std::string>& asked, const std::string& after) {
        std::map<std::string, std::string> listed = Listed();
        std::set<std::string> all = asked;
        for (const auto& [dos_name, host_name] : listed) all.insert(dos_name);
        for (const std::string& dos_name : all) {
            auto expected = listed.find(dos_name);
            std::optional<std::string> found = drives::FindHostName(folder(), dos_name);
            if (expected == listed.end())
                EXPECT_FALSE(found) << dos_name << " after " << after << " found " << *found;
            else
                EXPECT_EQ(found.value_or("(nothing)"), expected->second)
                    << dos_name << " after " << after;
        }
    }

    fs::path root_;
};

void Touch(const fs::path& path) {
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd >= 0) close(fd);
}

TEST_F(FolderLookupTest, AnswersStayThoseOfAFreshListingWhileTheFolderChanges) {
    // Host names whose DOS names depend on one another: twins, names DOS can't spell, host
    // names that are some other entry's ~N name, device names, accented letters.
    const std::vector<std::string> host_names = {
        "README.TXT",
        "readme.txt",
        "ReadMe.txt",
        "README~1.TXT",
        "readme~2.txt",
        "Informe anual.txt",
        "informe anual 2.txt",
        "INFORM~1.TXT",
        "con.txt",
        "a.b.c",
        "X",
        "x",
        "año.txt",
        "AÑO.TXT",
        "longname1",
        "longname2",
        "LONGNA~1",
        "Docs",
        "DOCS",
        ".campo-copia-0123456789abcdef",
    };
    std::set<std::string> asked;
    for (const std::string& host_name : host_names) {
        if (auto own = drives::OwnDosName(host_name)) asked.insert(*own);
    }
    for (const char* dos_name : {"README~2.TXT", "README~3.TXT", "INFORM~2.TXT", "INFORM~3.TXT",
                                 "CON~1.TXT", "A~1.C", "LONGNA~2", "LONGNA~3", "DOCS~1", "NADA"})
        asked.insert(cp850::FromUtf8(dos_name));

    drives::FolderLookupScope scope;
    std::mt19937 random(20240611);
    auto pick = [&] { return folder() / host_names[random() % host_names.size()]; };
    // Something there now, private names included, so that most removals and renames happen.
    auto pick_present = [&] {
        std::vector<fs::path> present;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder()))
            present.push_back(entry.path());
        return present.empty() ? pick() : present[random() % present.size()];
    };
    for (int step = 0; step < 600; ++step) {
        std::error_code error;
        std::string what;
        switch (random() % 8) {
            case 0:
            case 1:
                what = "making " + pick().filename().string();
                Touch(pick());
                break;
            case 2:
                what = "making the folder " + pick().filename().string();
                fs::create_directory(pick(), error);
                break;
            case 3:
            case 4: {
                fs::path gone = pick_present();
                what = "removing " + gone.filename().string();
                fs::remove_all(gone, error);
                break;
            }
            case 5:
            case 6: {
                fs::path from = pick_present(), to = pick();
                what = "renaming " + from.filename().string() + " to " + to.filename().string();
                fs::rename(from, to, error);
                break;
            }
            case 7:
                // Another folder takes the path: the old one goes away whole, or moves aside.
                what = "replacing the folder";
                if (random() % 2) {
                    fs::remove_all(root_ / "aparte", error);
                    fs::rename(folder(), root_ / "aparte", error);
                } else {
                    fs::remove_all(folder(), error);
                }
                fs::create_directories(folder());
                for (int i = 0; i < 3; ++i) Touch(pick());
                break;
        }
        ExpectSameAnswers(asked, what);
        if (HasFailure()) return;
    }
}

TEST_F(FolderLookupTest, AFolderGoneUnderTheScopeIsFoundNowhere) {
    Touch(folder() / "notas.txt");
    drives::FolderLookupScope scope;
    EXPECT_EQ(drives::FindHostName(folder(), "NOTAS.TXT").value_or(""), "notas.txt");
    fs::remove_all(folder());
    EXPECT_FALSE(drives::FindHostName(folder(), "NOTAS.TXT"));
    fs::create_directories(folder());
    Touch(folder() / "Notas.txt");
    EXPECT_EQ(drives::FindHostName(folder(), "NOTAS.TXT").value_or(""), "Notas.txt");
}

}  // namespace
