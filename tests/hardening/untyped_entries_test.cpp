// The drive on a file system whose listings carry no entry types: every link out of the drive
// must still be known as a link, since nothing else tells it from a file or a folder.

#include "tests/hardening/hostile_drive.h"
#include "tests/hardening/small_disk.h"

namespace {

class UntypedDriveTest : public HostileDriveTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        disk_ = std::make_unique<UntypedDisk>(DriveC());
        if (!disk_->mounted()) GTEST_SKIP() << "no loop-mounted ext2 on this machine";
        MakeHostileEntries();
    }
    void TearDown() override {
        disk_.reset();
        DosTest::TearDown();
    }
    std::unique_ptr<UntypedDisk> disk_;
};

TEST_F(UntypedDriveTest, WildcardsNeverReachOutThroughALink) {
    std::filesystem::create_directories(C("DESTINO"));
    terminal_.Type("SSSSSSSS");
    for (const char* line :
         {"copy C:\\OBRAS\\*.* C:\\DESTINO", "copy C:\\*.* C:\\DESTINO", "dir /s C:\\",
          "dir C:\\OBRAS\\*.LNK", "attrib +r +h C:\\OBRAS\\*.*", "attrib +s /s C:\\*.*",
          "more C:\\OBRAS\\SECRET.LNK", "del C:\\OBRAS\\*.*", "deltree C:\\OBRAS"}) {
        std::string printed = Run(line);
        EXPECT_EQ(printed.find(kSecret), std::string::npos) << line << "\n" << printed;
        EXPECT_EQ(printed.find("ZZAFUERA"), std::string::npos) << line << "\n" << printed;
    }
    for (const auto& entry : std::filesystem::directory_iterator(C("DESTINO")))
        EXPECT_NE(ReadFile("DESTINO/" + entry.path().filename().string()), kSecret) << entry.path();
    EXPECT_EQ(ReadFile("DESTINO/DATOS.TXT"), "datos");
    EXPECT_EQ(OutsideAttribute(), "");
    std::ifstream secret(Outside() / "secret.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(secret), {}), kSecret);
    EXPECT_FALSE(Exists("OBRAS"));
}

}  // namespace
