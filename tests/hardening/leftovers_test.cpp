// What a killed copy, save or disk swap leaves in a folder: DOS never sees it, and the next
// command that meets it (rd, dir, deltree) takes it away; what a live writer holds stays.

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "cp850/cp850.h"
#include "tests/dos/dos_fixture.h"

namespace {

class LeftoversTest : public DosTest {
protected:
    // A staged copy, a tree on its way out and the fixed staging name of earlier versions.
    void LeaveLeftovers() {
        MakeFile("VACIA/.campo-copia-00c0ffee00c0ffee", "media copia");
        MakeFile("VACIA/.campo-basura-0badcafe0badcafe/SUB/X.TXT", "x");
        MakeFile("VACIA/.campo-edit.tmp", "medio guardado");
    }
    bool FolderHolds(const std::string& folder) const {
        return !std::filesystem::is_empty(C(folder));
    }
};

TEST_F(LeftoversTest, TheNextCommandThatMeetsThemTakesThemAway) {
    for (const char* line : {"rd c:\\vacia", "dir c:\\vacia", "deltree /y c:\\vacia", "dir c:\\ /s",
                             "copy c:\\vacia\\*.* c:\\"}) {
        SCOPED_TRACE(line);
        LeaveLeftovers();
        std::string printed = Run(line);
        EXPECT_EQ(printed.find(".campo"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("CAMPO"), std::string::npos) << printed;
        if (Exists("VACIA")) {
            EXPECT_FALSE(FolderHolds("VACIA"));
        }
        EXPECT_EQ(Exists("VACIA"), std::string(line).rfind("dir", 0) == 0 ||
                                       std::string(line).rfind("copy", 0) == 0);
        std::filesystem::remove_all(C("VACIA"));
    }
}

TEST_F(LeftoversTest, AFileALiveWriterHoldsIsLeftAlone) {
    MakeFile("VACIA/.campo-copia-1111222233334444", "en curso");
    int held = open(C("VACIA/.campo-copia-1111222233334444").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(Run("dir c:\\vacia").find("campo"), std::string::npos);
    EXPECT_NE(Run("rd c:\\vacia").find("no está vacío"_cp850), std::string::npos);
    EXPECT_EQ(ReadFile("VACIA/.campo-copia-1111222233334444"), "en curso");
    close(held);
    EXPECT_EQ(Run("rd c:\\vacia"), "");
    EXPECT_FALSE(Exists("VACIA"));
}

}  // namespace
