// Drive C on a real FAT file system: no unnamed files, so staged writes take random private
// names; no extended attributes, so DOS attributes live in the drive's own table; names that
// differ only in case name one file. Each line must do on it what it does on any other drive.

#include <map>

#include "cp850/cp850.h"
#include "tests/dos/dos_fixture.h"
#include "tests/hardening/small_disk.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

class FatDriveTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        disk_ = std::make_unique<FatDisk>(C(), 16);
        if (!disk_->mounted()) GTEST_SKIP() << disk_->why_not();
    }
    void TearDown() override {
        disk_.reset();
        DosTest::TearDown();
    }
    // The files of drive C as the host spells them, the layer's own left out and counted.
    Files Drive(int* private_entries = nullptr) const {
        Files files;
        for (auto it = fs::recursive_directory_iterator(C()); it != fs::end(it); ++it) {
            std::string name = fs::relative(it->path(), C()).generic_string();
            if (it->path().filename().string().starts_with(".campo-")) {
                if (private_entries && it->path().filename() != ".campo-attributes")
                    ++*private_entries;
                continue;
            }
            files[name] = it->is_directory() ? "<dir>" : ReadFile(name);
        }
        return files;
    }
    void LayOut() {
        for (const auto& entry : fs::directory_iterator(C())) fs::remove_all(entry.path());
        MakeFile("notas.txt", "notas\r\n");
        MakeFile("OTRA.TXT", "otra\r\n");
        MakeFile("Informe bienal.txt", "bienal");  // made first: FAT's own alias ~1 is this one's
        MakeFile("Informe anual.txt", "anual");
        MakeFile("Docs/a.txt", "a");
    }
    std::unique_ptr<FatDisk> disk_;
};

struct FatCase {
    const char* line;
    const char* keys;
    std::vector<std::pair<const char*, const char*>> changes;  // nullptr: the file goes
    const char* printed = "";
};

TEST_F(FatDriveTest, EachLineChangesWhatItNamesAndLeavesNothingBehind) {
    const FatCase cases[] = {
        // Staged writes, with nowhere but a random name to stage in.
        {"copy otra.txt copia.txt", "", {{"COPIA.TXT", "otra\r\n"}}, "1 archivo(s) copiado(s)"},
        {"copy otra.txt notas.txt",
         "s",
         {{"notas.txt", "otra\r\n"}},
         "¿Sobrescribir C:\\NOTAS.TXT"},
        {"copy otra.txt NOTAS.TXT /y", "", {{"notas.txt", "otra\r\n"}}, "1 archivo(s)"},
        {"echo hola> nuevo.txt", "", {{"NUEVO.TXT", "hola\r\n"}}},
        {"echo hola> NOTAS.TXT", "", {{"notas.txt", "hola\r\n"}}},
        {"echo más>> notas.txt", "", {{"notas.txt", "notas\r\nm\xa0s\r\n"}} /* CP850 */},
        {"type otra.txt > docs\\b.txt", "", {{"Docs/B.TXT", "otra\r\n"}}},
        {"copy notas.txt+otra.txt junto.txt", "", {{"JUNTO.TXT", "notas\r\notra\r\n"}}},
        // One DOS name per file: the ~N names are this drive's own, whatever FAT calls them.
        {"type inform~1.txt", "", {}, "anual"},
        {"type inform~2.txt", "", {}, "bienal"},
        {"del inform~1.txt", "", {{"Informe anual.txt", nullptr}}},
        {"copy otra.txt inform~2.txt /y", "", {{"Informe bienal.txt", "otra\r\n"}}},
        {"md docs", "", {}, "No se puede crear el directorio - C:\\DOCS"},
        // Renames that change only the host's case.
        {"ren notas.txt notas.txt", "", {{"notas.txt", nullptr}, {"NOTAS.TXT", "notas\r\n"}}},
        {"ren docs\\a.txt a.txt", "", {{"Docs/a.txt", nullptr}, {"Docs/A.TXT", "a"}}},
        {"ren inform~1.txt informe.txt",
         "",
         {{"Informe anual.txt", nullptr}, {"INFORME.TXT", "anual"}}},
        {"move notas.txt docs", "", {{"notas.txt", nullptr}, {"Docs/NOTAS.TXT", "notas\r\n"}}},
        {"ren otra.txt notas.txt", "", {}, "Nombre de archivo duplicado"},
    };
    for (const FatCase& c : cases) {
        SCOPED_TRACE(c.line);
        LayOut();
        Files expected = Drive();
        for (const auto& [path, content] : c.changes) {
            if (content)
                expected[path] = content;
            else
                expected.erase(path);
        }
        terminal_.keys.clear();
        terminal_.Type(c.keys);
        std::string printed = cp850::ToUtf8(Run(cp850::FromUtf8(c.line)));
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        int private_entries = 0;
        EXPECT_EQ(Drive(&private_entries), expected) << printed;
        EXPECT_EQ(private_entries, 0);
    }
}

TEST_F(FatDriveTest, AttributesAreKeptWithoutExtendedAttributes) {
    LayOut();
    EXPECT_EQ(Run("attrib +h notas.txt"), "");
    EXPECT_EQ(Run("attrib +r otra.txt"), "");
    EXPECT_EQ(Run("attrib +s inform~2.txt"), "");
    EXPECT_EQ(Run("attrib +h docs\\a.txt"), "");  // the folder named as DOS spells it
    // Read back by a new drive map, as the next program would.
    drives_ = std::make_unique<drives::DriveMap>(
        std::vector<std::pair<char, fs::path>>{{'A', root_ / "a"}, {'C', C()}});
    EXPECT_EQ(Run("attrib /s *.txt"),
              "A            C:\\INFORM~1.TXT\n"
              "A    S       C:\\INFORM~2.TXT\n"
              "A      R     C:\\OTRA.TXT\n"
              "A     H      C:\\NOTAS.TXT\n"
              "A     H      C:\\DOCS\\A.TXT\n");
    // Hidden and system files stay out of sight however the walk reaches them.
    std::string listed = Run("dir /s /b");
    EXPECT_EQ(listed, "C:\\DOCS\nC:\\INFORM~1.TXT\nC:\\OTRA.TXT\n");
    EXPECT_NE(cp850::ToUtf8(Run("del otra.txt")).find("Acceso denegado"), std::string::npos);
    terminal_.Type("s");
    EXPECT_NE(cp850::ToUtf8(Run("copy inform~1.txt otra.txt")).find("Acceso denegado"),
              std::string::npos);
    EXPECT_EQ(ReadFile("OTRA.TXT"), "otra\r\n");
}

}  // namespace
