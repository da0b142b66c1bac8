// Commands that take wildcards, run over a folder whose entries include links out of the
// drive: nothing outside is read, changed or listed, and links that stay on the drive work.

#include "tests/hardening/hostile_drive.h"

namespace {

TEST_F(HostileDriveTest, AttribWithWildcardsLeavesFilesOutsideAlone) {
    Run("attrib +r +h C:\\OBRAS\\*.*");
    Run("attrib +s /s C:\\*.*");
    EXPECT_EQ(OutsideAttribute(), "");
}

TEST_F(HostileDriveTest, CopyWithWildcardsBringsNothingInFromOutside) {
    std::filesystem::create_directories(C("DESTINO"));
    Run("copy C:\\OBRAS\\*.* C:\\DESTINO");
    for (const auto& entry : std::filesystem::directory_iterator(C("DESTINO")))
        EXPECT_NE(ReadFile("DESTINO/" + entry.path().filename().string()), kSecret) << entry.path();
    EXPECT_EQ(ReadFile("DESTINO/DATOS.TXT"), "datos");
}

TEST_F(HostileDriveTest, ListingsAndTypeShowNothingFromOutside) {
    for (const char* line : {"dir /s C:\\", "dir C:\\OBRAS\\UP", "type C:\\OBRAS\\SECRET.LNK",
                             "type C:\\OUTSIDE\\SECRET.TXT", "more C:\\OBRAS\\SECRET.LNK",
                             "dir C:\\OBRAS\\*.LNK /s", "type C:\\OBRAS\\DATOS.LNK"}) {
        std::string printed = Run(line);
        EXPECT_EQ(printed.find(kSecret), std::string::npos) << line << "\n" << printed;
        EXPECT_EQ(printed.find("ZZAFUERA"), std::string::npos) << line << "\n" << printed;
    }
    EXPECT_NE(Run("type C:\\OBRAS\\DATOS.LNK").find("datos"), std::string::npos);
}

TEST_F(HostileDriveTest, DeletingAndRemovingTreesNeverGoesThroughALink) {
    terminal_.Type("SSSS");
    Run("del C:\\OBRAS\\*.*");
    Run("deltree C:\\OBRAS");
    EXPECT_TRUE(std::filesystem::exists(Outside() / "secret.txt"));
    EXPECT_FALSE(Exists("OBRAS/DATOS.TXT"));
}

}  // namespace

namespace {

// A destination whose name is taken by a link out of the drive: the new file replaces the link,
// and nothing is written where it pointed.
TEST_F(HostileDriveTest, CopyingOntoALinkOutOfTheDriveNeverWritesThroughIt) {
    MakeFile("NUEVO.TXT", "nuevo");
    std::filesystem::create_directories(C("DESTINO"));
    std::filesystem::create_symlink(Outside() / "secret.txt", C("DESTINO/NUEVO.TXT"));
    for (const char* line :
         {"copy C:\\NUEVO.TXT C:\\DESTINO", "copy C:\\NUEVO.TXT C:\\DESTINO\\NUEVO.TXT",
          "move C:\\NUEVO.TXT C:\\DESTINO"}) {
        SCOPED_TRACE(line);
        terminal_.keys.clear();
        terminal_.Type("S");
        Run(line);
        std::ifstream in(Outside() / "secret.txt");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kSecret);
    }
}

}  // namespace
