// One DOS name per host entry, on a drive with case twins, long host names, and hidden and
// read-only files: each line reaches the entry it names and no other, and what it makes is
// spelt as its 8.3 name. Each case gives what the line changes; the whole drive is compared.

#include <gtest/gtest.h>

#include <map>

#include "cp850/cp850.h"
#include "dos_fixture.h"
#include "drives/attributes.h"

namespace fs = std::filesystem;

namespace {

// Every entry below a folder: "path" → bytes, with "|RHS" letters for the attributes beyond
// archive; folders as "path/".
using DriveState = std::map<std::string, std::string>;

class OneNameTest : public DosTest {
protected:
    void LayOutFixture() {
        for (const fs::path& folder : {C(), drives_->DriveRoot('A')}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        MakeFile("README.TXT", "upper");
        MakeFile("readme.txt", "lower");         // a case twin: README~1.TXT
        MakeFile("Informe anual.txt", "largo");  // INFORM~1.TXT
        MakeFile("OCULTO.TXT", "oculto");
        MakeFile("SOLO.TXT", "solo");
        MakeFile("DOCS/B.TXT", "b");
        MakeFile("Docs/a.txt", "a");  // a twin folder: DOCS~1
        ASSERT_TRUE(
            drives::WriteDosAttributes(C("OCULTO.TXT"), drives::kHidden | drives::kArchive).ok());
        ASSERT_TRUE(
            drives::WriteDosAttributes(C("SOLO.TXT"), drives::kReadOnly | drives::kArchive).ok());
        ASSERT_TRUE(drives_->ChangeDirectory("c:\\").ok());
    }

    static DriveState Snapshot(const fs::path& top, const std::string& prefix) {
        DriveState state;
        for (auto it = fs::recursive_directory_iterator(top); it != fs::end(it); ++it) {
            std::string path = prefix + fs::relative(it->path(), top).string();
            if (it->is_directory()) {
                state[path + "/"] = "";
                continue;
            }
            std::ifstream in(it->path(), std::ios::binary);
            std::string text{std::istreambuf_iterator<char>(in), {}};
            uint8_t attributes = drives::ReadDosAttributes(it->path());
            std::string letters;
            if (attributes & drives::kReadOnly) letters += 'R';
            if (attributes & drives::kHidden) letters += 'H';
            if (attributes & drives::kSystem) letters += 'S';
            state[path] = letters.empty() ? text : text + "|" + letters;
        }
        return state;
    }
    DriveState Drives() const {
        DriveState state = Snapshot(C(), "");
        for (auto& [path, text] : Snapshot(drives_->DriveRoot('A'), "A:")) state[path] = text;
        return state;
    }
};

struct LineCase {
    const char* line;
    const char* keys;  // answers to its questions
    // What changes on the drive: path → new state, or nullptr for an entry that goes.
    std::vector<std::pair<const char*, const char*>> changes;
    const char* printed;  // a piece of what it printed
    const char* not_printed = nullptr;
};

TEST_F(OneNameTest, EachLineReachesTheEntryItNamesAndNoOther) {
    const LineCase cases[] = {
        // Reading: a name typed is a DOS name; the host's spelling is no way in.
        {"type readme.txt", "", {}, "upper", "lower"},
        {"type README~1.TXT", "", {}, "lower", "upper"},
        {"more readme~1.txt", "", {}, "lower", "upper"},
        {"type inform~1.txt", "", {}, "largo"},
        {"type docs\\a.txt", "", {}, "No se encontró el archivo - C:\\DOCS\\A.TXT"},
        {"type docs~1\\a.txt", "", {}, "a"},
        {"dir /b", "", {}, "DOCS\nDOCS~1\nINFORM~1.TXT\nREADME.TXT\nSOLO.TXT\nREADME~1.TXT\n"},
        {"dir readme*.*", "", {}, "README~1 TXT             5", "INFORM"},
        // Deleting one twin leaves the other.
        {"del readme.txt", "", {{"README.TXT", nullptr}}, ""},
        {"del readme~1.txt", "", {{"readme.txt", nullptr}}, ""},
        {"del docs~1", "s", {{"Docs/a.txt", nullptr}}, "Se eliminarán todos los archivos"},
        {"deltree /y docs~1", "", {{"Docs/", nullptr}, {"Docs/a.txt", nullptr}}, "C:\\DOCS~1"},
        {"rd docs", "", {}, "no está vacío"},
        {"del *.txt",
         "",
         {{"README.TXT", nullptr}, {"readme.txt", nullptr}, {"Informe anual.txt", nullptr}},
         "Acceso denegado - C:\\SOLO.TXT"},
        // Overwriting: the question names the entry replaced, and that one is.
        {"copy solo.txt readme.txt",
         "s",
         {{"README.TXT", "solo"}},
         "¿Sobrescribir C:\\README.TXT (Sí/No/Todos)?"},
        {"copy solo.txt readme~1.txt", "n", {}, "¿Sobrescribir C:\\README~1.TXT"},
        {"copy solo.txt readme~1.txt /y", "", {{"readme.txt", "solo"}}, "1 archivo(s) copiado(s)"},
        {"copy /-y solo.txt readme~1.txt", "s", {{"readme.txt", "solo"}}, "¿Sobrescribir"},
        {"move readme.txt readme~1.txt",
         "s",
         {{"README.TXT", nullptr}, {"readme.txt", "upper"}},
         "C:\\README.TXT => C:\\README~1.TXT [ok]"},
        {"move /y readme~1.txt readme.txt",
         "",
         {{"readme.txt", nullptr}, {"README.TXT", "lower"}},
         "[ok]"},
        {"type readme.txt > readme~1.txt", "", {{"readme.txt", "upper"}}, ""},
        {"ren readme~1.txt readme.txt", "", {}, "Nombre de archivo duplicado"},
        {"ren readme~1.txt otro.txt", "", {{"readme.txt", nullptr}, {"OTRO.TXT", "lower"}}, ""},
        // A file put in a folder goes by its DOS name there, its twin beside it untouched.
        {"copy readme~1.txt docs", "", {{"DOCS/README~1.TXT", "lower"}}, "1 archivo(s)"},
        {"move readme~1.txt docs",
         "",
         {{"readme.txt", nullptr}, {"DOCS/README~1.TXT", "lower"}},
         "C:\\README~1.TXT => C:\\DOCS\\README~1.TXT [ok]"},
        {"move inform~1.txt docs~1",
         "",
         {{"Informe anual.txt", nullptr}, {"Docs/INFORM~1.TXT", "largo"}},
         "[ok]"},
        {"copy readme.txt a:", "", {{"A:README.TXT", "upper"}}, "1 archivo(s)"},
        {"copy readme~1.txt a:", "", {{"A:README~1.TXT", "lower"}}, "1 archivo(s)"},
        // Names made by a command are the 8.3 names DOS makes, spelt so on the host.
        {"copy readme.txt verylongname.text", "", {{"VERYLONG.TEX", "upper"}}, "1 archivo(s)"},
        {"md carpetalarga", "", {{"CARPETAL/", ""}}, ""},
        {"md docs~1\\nueva", "", {{"Docs/NUEVA/", ""}}, ""},
        {"echo hola> informe_nuevo.txt", "", {{"INFORME_.TXT", "hola\r\n"}}, ""},
        {"ren inform~1.txt *.bak",
         "",
         {{"Informe anual.txt", nullptr}, {"INFORM~1.BAK", "largo"}},
         ""},
        {"ren readme.txt nombrelargo.texto",
         "",
         {{"README.TXT", nullptr}, {"NOMBRELA.TEX", "upper"}},
         ""},
        {"ren readme.txt a.b.c", "", {}, "Nombre de archivo no válido"},
        // Hidden and read-only files, as DOS treats them.
        {"copy oculto.txt x.txt", "", {}, "No se encontró el archivo - C:\\OCULTO.TXT"},
        {"copy solo.txt oculto.txt", "", {}, "Acceso denegado - C:\\OCULTO.TXT"},
        {"copy readme.txt solo.txt", "", {}, "Acceso denegado - C:\\SOLO.TXT"},
        {"type oculto.txt", "", {}, "oculto"},
        {"attrib +r *.txt",
         "",
         {{"README.TXT", "upper|R"}, {"readme.txt", "lower|R"}, {"Informe anual.txt", "largo|R"}},
         "No se restablece el archivo oculto C:\\OCULTO.TXT"},
        {"attrib -h +r *.txt",
         "",
         {{"README.TXT", "upper|R"},
          {"readme.txt", "lower|R"},
          {"Informe anual.txt", "largo|R"},
          {"OCULTO.TXT", "oculto|R"}},
         "",
         "No se restablece"},
        {"attrib +r oculto.txt", "", {{"OCULTO.TXT", "oculto|RH"}}, ""},
        {"attrib -r readme~1.txt", "", {}, ""},
        // Joining: a+b with no destination appends, onto a source nothing is lost.
        {"copy readme.txt+readme~1.txt",
         "",
         {{"README.TXT", "upperlower"}},
         "1 archivo(s) copiado(s)",
         "perdi"},
        {"copy readme~1.txt+readme.txt readme.txt",
         "",
         {{"README.TXT", "lowerupper"}},
         "1 archivo(s) copiado(s)",
         "perdi"},
        {"copy /b readme.txt+inform~1.txt /v junto.txt",
         "",
         {{"JUNTO.TXT", "upperlargo"}},
         "C:\\INFORM~1.TXT\n"},
        {"copy readme.txt readme.txt", "", {}, "No se puede copiar un archivo en sí mismo"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        LayOutFixture();
        DriveState expected = Drives();
        for (auto [path, state] : c.changes) {
            if (state)
                expected[path] = state;
            else
                expected.erase(path);
        }
        terminal_.keys.clear();
        terminal_.Type(c.keys);
        std::string printed = cp850::ToUtf8(Run(c.line));
        EXPECT_EQ(Drives(), expected) << printed;
        EXPECT_NE(printed.find(c.printed), std::string::npos) << printed;
        if (c.not_printed) {
            EXPECT_EQ(printed.find(c.not_printed), std::string::npos) << printed;
        }
        EXPECT_FALSE(terminal_.ran_out) << "asked more than was answered";
        for (size_t start = 0, end; (end = printed.find('\n', start)) != std::string::npos;
             start = end + 1)
            EXPECT_LE(cp850::FromUtf8(printed.substr(start, end - start)).size(), 80u);
    }
}

TEST_F(OneNameTest, TheCurrentDirectoryIsKeptByItsDosName) {
    LayOutFixture();
    EXPECT_EQ(Run("cd docs~1"), "");
    EXPECT_EQ(Run("cd"), "C:\\DOCS~1\n");
    EXPECT_EQ(Run("type a.txt"), "a");
    EXPECT_NE(Run("type b.txt").find("No se encontr"), std::string::npos);
    EXPECT_NE(Run("dir").find(" Directorio de C:\\DOCS~1\n"), std::string::npos);
    EXPECT_EQ(Run("cd ..\\docs"), "");
    EXPECT_EQ(Run("type b.txt"), "b");
}

}  // namespace
