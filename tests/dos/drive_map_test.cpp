#include "drives/drive_map.h"

#include <gtest/gtest.h>

#include "dos_fixture.h"

namespace {

using DriveMapTest = DosTest;

TEST_F(DriveMapTest, LocatesAgainstEachDrivesOwnCurrentDirectory) {
    MakeFile("OBRAS/VIEJO/x.txt");
    ASSERT_TRUE(drives_->ChangeDirectory("c:\\obras").ok());
    drives_->SetCurrentDrive('A');
    struct Case {
        const char* path;
        const char* dos_text;
    } cases[] = {
        {"c:x.txt", "C:\\OBRAS\\X.TXT"},
        {"c:..\\x.txt", "C:\\X.TXT"},
        {"c:\\..\\..\\x", "C:\\X"},
        {"c:", "C:\\OBRAS"},
        {"x.txt", "A:\\X.TXT"},
        {"C:viejo\\.\\y", "C:\\OBRAS\\VIEJO\\Y"},
        {"c:\\obras\\", "C:\\OBRAS"},
        {"\\", "A:\\"},
        {"c:\\obras.\\viejo..", "C:\\OBRAS\\VIEJO"},
    };
    for (const Case& c : cases) {
        auto location = drives_->Locate(c.path);
        ASSERT_TRUE(location.ok()) << c.path;
        EXPECT_EQ(drives::DriveMap::ToDosText(*location), c.dos_text) << c.path;
    }
    EXPECT_EQ(drives_->CurrentDirectory('C'), "\\OBRAS");
}

TEST_F(DriveMapTest, ResolvesNamesWhateverTheirCase) {
    MakeFile("Obras/Informe.Txt");
    auto host = drives_->ToHost("C:\\OBRAS\\INFORME.TXT");
    ASSERT_TRUE(host.ok());
    EXPECT_EQ(*host, C("Obras/Informe.Txt"));
    // A name that isn't there is spelt as its DOS name below the folders that are.
    auto missing = drives_->ToHost("c:\\obras\\Nuevo\\Otro.txt");
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(*missing, C("Obras/NUEVO/OTRO.TXT"));
}

TEST_F(DriveMapTest, ReachesLongHostNamesByTheirShortName) {
    MakeFile("Informe anual.txt", "largo");
    auto host = drives_->ToHost("c:\\inform~1.txt");
    ASSERT_TRUE(host.ok());
    EXPECT_EQ(host->filename(), "Informe anual.txt");
}

TEST_F(DriveMapTest, RefusesWhatDosForbids) {
    struct Case {
        const char* path;
        drives::ErrorCode code;
    } cases[] = {
        {"c:\\a<b", drives::ErrorCode::InvalidName}, {"c:\\x\\con", drives::ErrorCode::InvalidName},
        {"q:\\x", drives::ErrorCode::InvalidDrive},  {"c:\\a:b", drives::ErrorCode::InvalidName},
        {"c:\\a|b", drives::ErrorCode::InvalidName},
    };
    for (const Case& c : cases) {
        auto host = drives_->ToHost(c.path);
        ASSERT_FALSE(host.ok()) << c.path;
        EXPECT_EQ(host.error().code, c.code) << c.path;
    }
}

TEST_F(DriveMapTest, RefusesLinksThatLeaveTheDrive) {
    std::filesystem::create_directories(root_ / "outside");
    std::filesystem::create_symlink(root_ / "outside", C("fuera"));
    std::filesystem::create_symlink("/nonexistent/target", C("roto"));
    MakeFile("dentro/x.txt");
    std::filesystem::create_symlink(C("dentro"), C("atajo"));
    EXPECT_EQ(drives_->ToHost("c:\\fuera\\x.txt").error().code, drives::ErrorCode::OutsideDrive);
    EXPECT_EQ(drives_->ToHost("c:\\roto").error().code, drives::ErrorCode::OutsideDrive);
    EXPECT_FALSE(drives_->ChangeDirectory("c:\\fuera").ok());
    EXPECT_TRUE(drives_->ToHost("c:\\atajo\\x.txt").ok());
}

TEST_F(DriveMapTest, ChangeDirectoryRefusesMissingFoldersAndKeepsTheOld) {
    MakeFile("OBRAS/x.txt");
    ASSERT_TRUE(drives_->ChangeDirectory("obras").ok());
    EXPECT_EQ(drives_->ChangeDirectory("nada").error().code, drives::ErrorCode::PathNotFound);
    EXPECT_EQ(drives_->ChangeDirectory("x.txt").error().code, drives::ErrorCode::PathNotFound);
    EXPECT_EQ(drives_->CurrentDirectory('C'), "\\OBRAS");
    ASSERT_TRUE(drives_->ChangeDirectory("..\\..\\..").ok());
    EXPECT_EQ(drives_->CurrentDirectory('C'), "\\");
}

TEST_F(DriveMapTest, RemovableDriveMapsToTheDiskInIt) {
    EXPECT_TRUE(drives_->IsRemovable('A'));
    EXPECT_FALSE(drives_->IsRemovable('C'));
    // A drive with no disks gets a blank one.
    EXPECT_EQ(drives_->InsertedDisk('A'), "DISCO1");
    std::filesystem::create_directories(root_ / "a" / "OTRO");
    ASSERT_TRUE(drives_->InsertDisk('A', "OTRO").ok());
    auto host = drives_->ToHost("a:\\x.txt");
    ASSERT_TRUE(host.ok());
    EXPECT_EQ(*host, root_ / "a" / "OTRO" / "X.TXT");
    // Another map over the same folder (a chained program) finds the same disk in the drive.
    drives::DriveMap again({{'A', root_ / "a"}});
    EXPECT_EQ(again.InsertedDisk('A'), "OTRO");
}

}  // namespace
