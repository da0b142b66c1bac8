// copy, rename, move, del, md, rd and deltree on a small fixture drive.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <set>

#include "cp850/cp850.h"
#include "dos_fixture.h"
#include "drives/attributes.h"

namespace {

struct FileCase {
    const char* line;
    const char* keys;                  // answers typed to the command's questions
    std::vector<const char*> present;  // host paths that must exist afterwards
    std::vector<const char*> absent;   // host paths that must not
    std::vector<std::pair<const char*, const char*>> contents;
    const char* output_has;  // a piece of what the command printed
};

class FileCommandsTest : public DosTest {
protected:
    void LayOutFixture() {
        std::filesystem::remove_all(C());
        std::filesystem::create_directories(C());
        MakeFile("OBRAS/VIEJO/A.TXT", "aaa");
        MakeFile("OBRAS/B.DAT", "bb");
        MakeFile("LEEME.TXT", "leeme");
        MakeFile("OCULTO.TXT", "oculto");
        ASSERT_TRUE(
            drives::WriteDosAttributes(C("OCULTO.TXT"), drives::kHidden | drives::kArchive).ok());
        ASSERT_TRUE(drives_->ChangeDirectory("c:\\").ok());
    }

    void RunCases(const std::vector<FileCase>& cases) {
        for (const FileCase& c : cases) {
            LayOutFixture();
            terminal_.keys.clear();
            terminal_.Type(c.keys);
            std::string output = Run(c.line);
            for (const char* path : c.present)
                EXPECT_TRUE(Exists(path)) << c.line << ": " << path << "\n" << output;
            for (const char* path : c.absent)
                EXPECT_FALSE(Exists(path)) << c.line << ": " << path << "\n" << output;
            for (auto& [path, text] : c.contents)
                EXPECT_EQ(ReadFile(path), text) << c.line << ": " << path;
            EXPECT_NE(output.find(cp850::FromUtf8(c.output_has)), std::string::npos)
                << c.line << " printed:\n"
                << cp850::ToUtf8(output);
            EXPECT_FALSE(terminal_.ran_out) << c.line << " asked more than was answered";
        }
    }
};

TEST_F(FileCommandsTest, Copy) {
    RunCases({
        {"copy leeme.txt obras",
         "",
         {"OBRAS/LEEME.TXT"},
         {},
         {{"OBRAS/LEEME.TXT", "leeme"}},
         "1 archivo(s) copiado(s)"},
        {"copy LEEME.TXT c:\\obras\\nuevo.txt",
         "",
         {"OBRAS/NUEVO.TXT"},
         {},
         {{"OBRAS/NUEVO.TXT", "leeme"}},
         "1 archivo(s)"},
        {"copy *.txt obras", "", {"OBRAS/LEEME.TXT"}, {"OBRAS/OCULTO.TXT"}, {}, "C:\\LEEME.TXT\n"},
        {"copy obras\\*.* c:\\", "", {"B.DAT"}, {}, {{"B.DAT", "bb"}}, "1 archivo(s) copiado(s)"},
        {"copy leeme.txt leeme.txt",
         "",
         {},
         {},
         {{"LEEME.TXT", "leeme"}},
         "No se puede copiar un archivo en sí mismo"},
        {"copy leeme.txt c:\\LEEME.txt",
         "",
         {},
         {},
         {{"LEEME.TXT", "leeme"}},
         "0 archivo(s) copiado(s)"},
        {"copy nada.txt obras",
         "",
         {},
         {"OBRAS/nada.txt"},
         {},
         "No se encontró el archivo - C:\\NADA.TXT"},
        {"copy leeme.txt obras\\b.dat",
         "n",
         {},
         {},
         {{"OBRAS/B.DAT", "bb"}},
         "¿Sobrescribir C:\\OBRAS\\B.DAT (Sí/No/Todos)?"},
        {"copy leeme.txt obras\\b.dat",
         "s",
         {},
         {},
         {{"OBRAS/B.DAT", "leeme"}},
         "1 archivo(s) copiado(s)"},
        {"copy leeme.txt+obras\\b.dat junto.txt",
         "",
         {"JUNTO.TXT"},
         {},
         {{"JUNTO.TXT", "leemebb"}},
         "1 archivo(s)"},
        {"copy leeme.txt nada\\x.txt", "", {}, {"nada"}, {}, "No se encontró la ruta"},
        {"copy leeme.txt a+b", "", {}, {}, {}, "Nombre de archivo no válido"},
        {"copy", "", {}, {}, {}, "Falta un parámetro obligatorio"},
    });
}

TEST_F(FileCommandsTest, RenameAndMove) {
    RunCases({
        {"ren leeme.txt nuevo.txt", "", {"NUEVO.TXT"}, {"LEEME.TXT"}, {{"NUEVO.TXT", "leeme"}}, ""},
        {"rename *.txt *.bak", "", {"LEEME.BAK", "OCULTO.TXT"}, {"LEEME.TXT"}, {}, ""},
        {"ren leeme.txt obras",
         "",
         {"LEEME.TXT"},
         {},
         {},
         "Nombre de archivo duplicado o archivo no encontrado"},
        {"ren obras otras",
         "",
         {"OBRAS"},
         {"otras"},
         {},
         "Nombre de archivo duplicado o archivo no encontrado"},
        {"ren leeme.txt c:\\x.txt", "", {"LEEME.TXT"}, {}, {}, "no lleva unidad ni ruta"},
        {"move leeme.txt obras",
         "",
         {"OBRAS/LEEME.TXT"},
         {"LEEME.TXT"},
         {},
         "C:\\LEEME.TXT => C:\\OBRAS\\LEEME.TXT [ok]"},
        {"move leeme.txt obras\\b.dat",
         "n",
         {"LEEME.TXT"},
         {},
         {{"OBRAS/B.DAT", "bb"}},
         "(Sí/No/Todos)?"},
        {"move leeme.txt obras\\b.dat", "t", {}, {"LEEME.TXT"}, {{"OBRAS/B.DAT", "leeme"}}, "[ok]"},
        {"move OBRAS\\VIEJO OBRAS\\NUEVO",
         "",
         {"OBRAS/NUEVO/A.TXT"},
         {"OBRAS/VIEJO"},
         {},
         "C:\\OBRAS\\VIEJO => C:\\OBRAS\\NUEVO [ok]"},
        // A folder is renamed where it is, never carried elsewhere.
        {"move C:\\OBRAS\\VIEJO C:\\NUEVO",
         "",
         {"OBRAS/VIEJO/A.TXT"},
         {"NUEVO"},
         {},
         "solo puede cambiar de nombre en su mismo lugar"},
        {"move OBRAS\\VIEJO OB\\NUEVO",
         "",
         {"OBRAS/VIEJO/A.TXT"},
         {"OB"},
         {},
         "solo puede cambiar de nombre"},
        {"move obras\\*.dat nada\\x", "", {"OBRAS/B.DAT"}, {}, {}, "No se encontró la ruta"},
        {"move nada.txt obras", "", {}, {}, {}, "No se encontró el archivo - C:\\NADA.TXT"},
    });
}

TEST_F(FileCommandsTest, DeleteAndFolders) {
    RunCases({
        {"del leeme.txt", "", {"OCULTO.TXT"}, {"LEEME.TXT"}, {}, ""},
        {"del obras", "n", {"OBRAS/B.DAT"}, {}, {}, "¿Está seguro (S/N)?"},
        {"del obras",
         "s",
         {"OBRAS/VIEJO/A.TXT"},
         {"OBRAS/B.DAT"},
         {},
         "Se eliminarán todos los archivos"},
        {"del *.*", "s", {"OCULTO.TXT", "OBRAS"}, {"LEEME.TXT"}, {}, ""},
        {"del oculto.txt", "", {"OCULTO.TXT"}, {}, {}, "No se encontró el archivo"},
        {"erase *.txt /p", "n", {"LEEME.TXT"}, {}, {}, "C:\\LEEME.TXT,    ¿Eliminar (S/N)?"},
        {"md obras\\nueva", "", {"OBRAS/NUEVA"}, {}, {}, ""},
        {"mkdir obras", "", {}, {}, {}, "No se puede crear el directorio - C:\\OBRAS"},
        {"md nada\\x", "", {}, {"nada"}, {}, "No se puede crear el directorio"},
        {"rd obras\\viejo", "", {"OBRAS/VIEJO/A.TXT"}, {}, {}, "no está vacío"},
        {"deltree obras",
         "n",
         {"OBRAS/B.DAT"},
         {},
         {},
         "¿Eliminar el directorio \"C:\\OBRAS\" y todos sus subdirectorios? [SN]"},
        {"deltree obras", "s", {"LEEME.TXT"}, {"OBRAS"}, {}, "Eliminando C:\\OBRAS..."},
        {"deltree *.txt", "ss", {"OBRAS"}, {"LEEME.TXT", "OCULTO.TXT"}, {}, ""},
        {"deltree c:\\", "", {"OBRAS", "LEEME.TXT"}, {}, {}, "No se puede eliminar la raíz"},
    });
}

TEST_F(FileCommandsTest, ReadOnlyFilesAreNotDeletedNorOverwritten) {
    LayOutFixture();
    ASSERT_TRUE(drives::WriteDosAttributes(C("LEEME.TXT"), drives::kReadOnly).ok());
    EXPECT_EQ(Run("del leeme.txt"), "Acceso denegado - C:\\LEEME.TXT\n");
    EXPECT_NE(Run("copy obras\\b.dat leeme.txt").find("Acceso denegado"), std::string::npos);
    EXPECT_EQ(ReadFile("LEEME.TXT"), "leeme");
}

TEST_F(FileCommandsTest, RdRemovesAnEmptyFolderButNotTheCurrentOne) {
    LayOutFixture();
    std::filesystem::create_directories(C("VACIA"));
    ASSERT_TRUE(drives_->ChangeDirectory("vacia").ok());
    EXPECT_NE(Run("rd c:\\vacia").find("directorio actual"), std::string::npos);
    ASSERT_TRUE(drives_->ChangeDirectory("\\").ok());
    EXPECT_EQ(Run("rd vacia"), "");
    EXPECT_FALSE(Exists("VACIA"));
}

// The current directory by any of its names: long, ~N short, ".", relative, a folder above.
TEST_F(FileCommandsTest, DeltreeAndRdNeverRemoveTheCurrentDirectoryByAnyName) {
    MakeFile("Informes de obra/Enero/dato.txt", "dato");
    ASSERT_TRUE(drives_->ChangeDirectory("c:\\inform~1\\enero").ok());
    for (const char* line :
         {"deltree /y c:\\inform~1", "deltree /y c:\\inform~1\\enero", "deltree /y .",
          "deltree /y ..\\enero", "deltree /y ..", "deltree /y c:\\infor*",
          "deltree /y \\INFORM~1\\*.*", "rd .", "rd c:\\inform~1\\enero", "rd ..\\ENERO"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(Run(line).find("directorio actual"), std::string::npos) << terminal_.output;
        EXPECT_EQ(ReadFile("Informes de obra/Enero/dato.txt"), "dato");
    }
}

TEST_F(FileCommandsTest, CtrlCStopsTheCopyInTheMiddleOfAFileAndBeginsNoOther) {
    LayOutFixture();
    for (int i = 0; i < 5; ++i)
        MakeFile("MUCHOS/F" + std::to_string(i) + ".DAT", std::string(1000, 'x'));
    const std::filesystem::path a = drives_->DriveRoot('A');
    std::ofstream(a / "F1.DAT") << "antiguo";
    // Ctrl+C at the first look after F1's overwrite was answered: while F1 is being written.
    terminal_.break_when = [&] { return terminal_.output.find(")? S\n") != std::string::npos; };
    terminal_.Type("S");  // overwrite F1.DAT
    std::string output = Run("copy muchos\\*.dat a:");
    EXPECT_TRUE(output.ends_with("^C\n")) << output;
    EXPECT_EQ(last_status_, 1);
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(a))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"F0.DAT", "F1.DAT"}));
    EXPECT_EQ(std::filesystem::file_size(a / "F0.DAT"), 1000u);
    std::ifstream old(a / "F1.DAT");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "antiguo");

    terminal_.break_after = 0;
    EXPECT_NE(Run("deltree /y muchos").find("^C"), std::string::npos);
}

TEST_F(FileCommandsTest, LinksOutOfTheDriveArePassedOverAndNeverFollowed) {
    LayOutFixture();
    std::filesystem::create_directories(root_ / "fuera");
    std::ofstream(root_ / "fuera" / "SECRETO.TXT") << "secreto";
    std::filesystem::create_symlink(root_ / "fuera" / "SECRETO.TXT", C("OBRAS/ENLACE.TXT"));
    std::filesystem::create_symlink(root_ / "fuera", C("OBRAS/FUERA"));
    EXPECT_EQ(Run("dir obras").find("ENLACE"), std::string::npos);
    EXPECT_EQ(Run("dir c:\\ /s").find("SECRETO"), std::string::npos);
    Run("copy obras\\*.* a:");
    EXPECT_FALSE(std::filesystem::exists(drives_->DriveRoot('A') / "ENLACE.TXT"));
    EXPECT_NE(Run("type obras\\enlace.txt").find("fuera de la unidad"), std::string::npos);
    terminal_.Type("s");
    Run("deltree obras");
    EXPECT_FALSE(Exists("OBRAS"));
    EXPECT_EQ(std::filesystem::file_size(root_ / "fuera" / "SECRETO.TXT"), 7u);
}

TEST_F(FileCommandsTest, CopyToAnotherDriveMakesTheFileByItsDosName) {
    LayOutFixture();
    MakeFile("Informe anual.txt", "largo");
    EXPECT_NE(Run("copy c:\\inform~1.txt a:").find("1 archivo(s) copiado(s)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(drives_->DriveRoot('A') / "INFORM~1.TXT"));
}

}  // namespace

namespace {

TEST_F(FileCommandsTest, FilesMadeTakeTheDosClocksTimeAndCopiesKeepTheirSources) {
    LayOutFixture();
    struct timespec old_times[2] = {{946112700, 0}, {946112700, 0}};  // 25-12-1999
    utimensat(AT_FDCWD, C("LEEME.TXT").c_str(), old_times, 0);
    clock_.date = {2003, 1, 1};
    const std::time_t dos_now = clock_.HostTime();
    Run("md nueva");
    Run("copy leeme.txt copia.txt");
    Run("copy leeme.txt+obras\\b.dat junto.txt");
    auto modified = [&](const char* path) {
        struct stat info {};
        stat(C(path).c_str(), &info);
        return info.st_mtime;
    };
    EXPECT_EQ(modified("NUEVA"), dos_now);
    EXPECT_EQ(modified("COPIA.TXT"), 946112700);
    EXPECT_EQ(modified("JUNTO.TXT"), dos_now);
}

}  // namespace
