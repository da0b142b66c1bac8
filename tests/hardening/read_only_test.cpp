// A read-only destination: a write-protected disk (a read-only mount, or a folder without write
// permission where nothing can be mounted) and files marked read-only. Each command says so and
// changes nothing, and a move that can't be done keeps its source.

#include "cp850/cp850.h"
#include "drives/attributes.h"
#include "tests/hardening/fault_drive.h"

namespace {

class ReadOnlyTest : public FaultTest {
protected:
    // DESTINO holding VIEJO.TXT, then made read-only. False where that can't be done (root
    // writes through permissions, and nothing can be mounted).
    bool ProtectDestination() {
        bool mounted = MountDestination(64 * 1024);
        std::ofstream(C("DESTINO/VIEJO.TXT"), std::ios::binary) << "contenido";
        std::filesystem::create_directories(C("DESTINO/SUB"));
        if (mounted) return disk_->MakeReadOnly();
        if (geteuid() == 0) return false;
        namespace fs = std::filesystem;
        fs::permissions(C("DESTINO"), fs::perms::owner_write, fs::perm_options::remove);
        fs::permissions(C("DESTINO/SUB"), fs::perms::owner_write, fs::perm_options::remove);
        unprotect_ = true;
        return true;
    }
    void TearDown() override {
        namespace fs = std::filesystem;
        if (unprotect_) {
            fs::permissions(C("DESTINO"), fs::perms::owner_write, fs::perm_options::add);
            fs::permissions(C("DESTINO/SUB"), fs::perms::owner_write, fs::perm_options::add);
        }
        FaultTest::TearDown();
    }
    bool unprotect_ = false;
};

TEST_F(ReadOnlyTest, AWriteProtectedDestinationChangesNothing) {
    MakeFile("NUEVO.TXT", "nuevo");
    MakeFile("VIEJO.TXT", "otro");
    if (!ProtectDestination()) GTEST_SKIP() << "no read-only disk can be made here";
    // md and rd answer as DOS's own did, whatever the reason.
    const std::pair<const char*, const char*> lines[] = {
        {"copy C:\\NUEVO.TXT C:\\DESTINO", "Acceso denegado"},
        {"copy C:\\VIEJO.TXT C:\\DESTINO", "Acceso denegado"},  // asks first: answered Sí
        {"move C:\\NUEVO.TXT C:\\DESTINO", "Acceso denegado"},
        {"del C:\\DESTINO\\VIEJO.TXT", "Acceso denegado"},
        {"ren C:\\DESTINO\\VIEJO.TXT OTRO.TXT", "Acceso denegado"},
        {"deltree C:\\DESTINO\\SUB", "Acceso denegado"},
        {"md C:\\DESTINO\\NUEVA", "No se puede crear el directorio - C:\\DESTINO\\NUEVA"},
        {"rd C:\\DESTINO\\SUB",
         "Ruta no válida, no es un directorio o el directorio no está vacío"},
    };
    for (const auto& [line, message] : lines) {
        SCOPED_TRACE(line);
        terminal_.keys.clear();
        terminal_.Type("SS");
        std::string printed = cp850::ToUtf8(Run(line));
        EXPECT_NE(printed.find(message), std::string::npos) << printed;
        EXPECT_NE(last_status_, 0);
        EXPECT_EQ(Entries("DESTINO"), (std::vector<std::string>{"SUB", "VIEJO.TXT"}));
        EXPECT_EQ(ReadFile("DESTINO/VIEJO.TXT"), "contenido");
        EXPECT_EQ(ReadFile("NUEVO.TXT"), "nuevo") << "the source of a move stays";
    }
    // A folder without write permission still lets its files' own attributes change; a
    // write-protected disk doesn't.
    if (!unprotect_) {
        EXPECT_NE(cp850::ToUtf8(Run("attrib +h C:\\DESTINO\\VIEJO.TXT")).find("Acceso denegado"),
                  std::string::npos);
        EXPECT_EQ(drives::ReadDosAttributes(C("DESTINO/VIEJO.TXT")) & drives::kHidden, 0);
    }
}

TEST_F(ReadOnlyTest, FilesMarkedReadOnlyAreNeitherReplacedNorDeleted) {
    MakeFile("DATOS.TXT", "protegido");
    MakeFile("OTRO.TXT", "otro");
    ASSERT_TRUE(
        drives::WriteDosAttributes(C("DATOS.TXT"), drives::kReadOnly | drives::kArchive).ok());
    const char* lines[] = {"copy C:\\OTRO.TXT C:\\DATOS.TXT", "del C:\\DATOS.TXT",
                           "move C:\\OTRO.TXT C:\\DATOS.TXT", "del C:\\*.TXT"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        terminal_.keys.clear();
        terminal_.Type("SS");
        std::string printed = cp850::ToUtf8(Run(line));
        EXPECT_NE(printed.find("Acceso denegado"), std::string::npos) << printed;
        EXPECT_EQ(ReadFile("DATOS.TXT"), "protegido");
        EXPECT_EQ(drives::ReadDosAttributes(C("DATOS.TXT")) & drives::kReadOnly, drives::kReadOnly);
        if (!Exists("OTRO.TXT")) MakeFile("OTRO.TXT", "otro");  // "del *.TXT" takes the other one
    }
}

}  // namespace
