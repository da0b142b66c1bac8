// copy onto a disk that runs out of space: a clear message, no half-written file, the old file
// of that name whole, and the files that fit copied.

#include <optional>

#include "cp850/cp850.h"
#include "tests/hardening/fault_drive.h"

namespace {

constexpr size_t kDiskBytes = 64 * 1024;

class FullDiskTest : public FaultTest {
protected:
    void SetUp() override {
        FaultTest::SetUp();
        mounted_ = MountDestination(kDiskBytes);
    }
    // Runs the line with DESTINO full; where no disk could be mounted, no file may grow past
    // the disk's size while it runs instead.
    std::string RunOnFullDisk(std::string_view line) {
        std::optional<FileSizeLimit> limit;
        if (!mounted_) limit.emplace(kDiskBytes);
        return cp850::ToUtf8(Run(line));
    }
    // "Disco lleno" on a real full disk; the host's own failure where it was injected.
    std::string ExpectedMessage() const { return mounted_ ? "Disco lleno" : "Error del sistema"; }

    bool mounted_ = false;
};

TEST_F(FullDiskTest, ACopyThatDoesNotFitLeavesTheOldFileWhole) {
    MakeFile("GRANDE.DAT", Pattern(3 * kDiskBytes));
    std::ofstream(C("DESTINO/GRANDE.DAT"), std::ios::binary) << "version anterior";
    terminal_.Type("S");
    std::string printed = RunOnFullDisk("copy C:\\GRANDE.DAT C:\\DESTINO");
    EXPECT_NE(printed.find(ExpectedMessage() + " - C:\\DESTINO\\GRANDE.DAT"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("0 archivo(s) copiado(s)"), std::string::npos) << printed;
    EXPECT_EQ(last_status_, 1);
    EXPECT_EQ(ReadFile("DESTINO/GRANDE.DAT"), "version anterior");
    EXPECT_EQ(Entries("DESTINO"), std::vector<std::string>{"GRANDE.DAT"})
        << "no temporary copy is left";
    EXPECT_TRUE(ReadFile("GRANDE.DAT") == Pattern(3 * kDiskBytes)) << "the source is whole";
}

TEST_F(FullDiskTest, TheFilesThatFitAreCopiedAndTheOneThatDoesNotIsNamed) {
    MakeFile("LOTE/A.DAT", Pattern(8 * 1024));
    MakeFile("LOTE/B.DAT", Pattern(3 * kDiskBytes));
    MakeFile("LOTE/C.DAT", Pattern(4 * 1024));
    std::string printed = RunOnFullDisk("copy C:\\LOTE\\*.DAT C:\\DESTINO");
    EXPECT_NE(printed.find(ExpectedMessage() + " - C:\\DESTINO\\B.DAT"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("2 archivo(s) copiado(s)"), std::string::npos) << printed;
    EXPECT_EQ(Entries("DESTINO"), (std::vector<std::string>{"A.DAT", "C.DAT"}));
    EXPECT_TRUE(ReadFile("DESTINO/A.DAT") == Pattern(8 * 1024));
    EXPECT_TRUE(ReadFile("DESTINO/C.DAT") == Pattern(4 * 1024));
}

TEST_F(FullDiskTest, MovingOntoAFullDiskKeepsTheSource) {
    if (!mounted_)
        GTEST_SKIP() << "a move within one host disk is a rename; it needs a second disk";
    MakeFile("GRANDE.DAT", Pattern(3 * kDiskBytes));
    std::string printed = RunOnFullDisk("move C:\\GRANDE.DAT C:\\DESTINO");
    EXPECT_NE(printed.find("Disco lleno"), std::string::npos) << printed;
    EXPECT_TRUE(ReadFile("GRANDE.DAT") == Pattern(3 * kDiskBytes)) << "the source is whole";
    EXPECT_TRUE(Entries("DESTINO").empty());
}

// ">>" adds to the file where it stands: a file larger than half the disk still grows, and a
// failure to grow leaves its text as it was.
TEST_F(FullDiskTest, AppendingNeedsRoomOnlyForWhatIsAdded) {
    if (!mounted_) GTEST_SKIP() << "needs a real disk that fills up";
    const std::string old_text = Pattern(40 * 1024) + "\x1A" + "basura tras la marca";
    std::ofstream(C("DESTINO/REGISTRO.TXT"), std::ios::binary) << old_text;
    std::string printed = RunOnFullDisk("echo una línea más>> C:\\DESTINO\\REGISTRO.TXT"_cp850);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(ReadFile("DESTINO/REGISTRO.TXT").substr(40 * 1024), "una línea más\r\n"_cp850);
    EXPECT_EQ(Entries("DESTINO"), std::vector<std::string>{"REGISTRO.TXT"});

    MakeFile("GRANDE.DAT", Pattern(3 * kDiskBytes));
    printed = RunOnFullDisk("type C:\\GRANDE.DAT >> C:\\DESTINO\\REGISTRO.TXT");
    EXPECT_NE(printed.find("Disco lleno"), std::string::npos) << printed;
    EXPECT_TRUE(ReadFile("DESTINO/REGISTRO.TXT") ==
                Pattern(40 * 1024) + "una línea más\r\n"_cp850.data());
}

}  // namespace
