// Files and folders that vanish on the host while a command is between what it listed and what
// it does, and a drive whose folder is removed under a running interpreter: each gets a clear
// message, the rest of the work is done, and nothing appears where the drive used to be.

#include "cp850/cp850.h"
#include "tests/hardening/fault_drive.h"

namespace {

TEST_F(FaultTest, ASourceDeletedAfterTheListingIsNamedAndTheOthersAreCopied) {
    MakeFile("LOTE/DOS.TXT", "dos");
    MakeFile("LOTE/TRES.TXT", "tres");
    MakeFile("LOTE/UNO.TXT", "uno");
    MakeFile("DESTINO/DOS.TXT", "viejo");
    terminal_.Type("S");
    // The question about DOS.TXT comes after the listing; TRES.TXT goes meanwhile.
    std::string printed = cp850::ToUtf8(RunActingAtQuestion(
        "copy C:\\LOTE\\*.TXT C:\\DESTINO", [&] { std::filesystem::remove(C("LOTE/TRES.TXT")); }));
    EXPECT_NE(printed.find("No se encontró el archivo - C:\\LOTE\\TRES.TXT"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("2 archivo(s) copiado(s)"), std::string::npos) << printed;
    EXPECT_EQ(last_status_, 1);
    EXPECT_EQ(Entries("DESTINO"), (std::vector<std::string>{"DOS.TXT", "UNO.TXT"}));
    EXPECT_EQ(ReadFile("DESTINO/DOS.TXT"), "dos");
    EXPECT_EQ(ReadFile("DESTINO/UNO.TXT"), "uno");
}

TEST_F(FaultTest, ADestinationFolderRemovedDuringTheQuestionIsReported) {
    MakeFile("LOTE/DOS.TXT", "dos");
    MakeFile("LOTE/UNO.TXT", "uno");
    MakeFile("DESTINO/DOS.TXT", "viejo");
    terminal_.Type("S");
    std::string printed = cp850::ToUtf8(RunActingAtQuestion(
        "copy C:\\LOTE\\*.TXT C:\\DESTINO", [&] { std::filesystem::remove_all(C("DESTINO")); }));
    EXPECT_NE(printed.find("0 archivo(s) copiado(s)"), std::string::npos) << printed;
    EXPECT_EQ(last_status_, 1);
    EXPECT_FALSE(Exists("DESTINO")) << "the copy doesn't make the folder again";
    EXPECT_EQ(ReadFile("LOTE/DOS.TXT"), "dos");
}

TEST_F(FaultTest, AFileDeletedBeforeDeleteAsksGoesQuietlyAndTheRestIsDeleted) {
    MakeFile("LOTE/A.TXT");
    MakeFile("LOTE/B.TXT");
    terminal_.Type("S");
    std::string printed = cp850::ToUtf8(RunActingAtQuestion(
        "del C:\\LOTE\\*.*", [&] { std::filesystem::remove(C("LOTE/A.TXT")); }));
    EXPECT_FALSE(Exists("LOTE/B.TXT")) << printed;
    EXPECT_TRUE(Exists("LOTE"));
}

TEST_F(FaultTest, ADriveWhoseFolderWasRemovedAnswersEveryCommandWithAMessage) {
    MakeFile("OBRAS/DATOS.TXT", "datos");
    ASSERT_TRUE(drives_->ChangeDirectory("C:\\OBRAS").ok());
    std::filesystem::remove_all(C());
    const char* lines[] = {
        "dir",
        "dir /s C:\\",
        "copy DATOS.TXT COPIA.TXT",
        "copy A:\\X.TXT C:\\",
        "md NUEVA",
        "md C:\\NUEVA\\OTRA",
        "cd \\",
        "type DATOS.TXT",
        "del *.*",
        "ren DATOS.TXT X.TXT",
        "move DATOS.TXT C:\\",
        "deltree C:\\OBRAS",
        "attrib +r *.*",
        "rd C:\\OBRAS",
        "more DATOS.TXT",
        "vol C:",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        terminal_.Type("SS");
        std::string printed = Run(line);
        EXPECT_NE(last_status_, 0) << printed;
        EXPECT_FALSE(printed.empty());
        EXPECT_FALSE(std::filesystem::exists(root_ / "c")) << "nothing is made where the drive was";
        terminal_.keys.clear();
    }
}

}  // namespace
