// dir in its forms, more, and the pipe between them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "cp850/cp850.h"
#include "dos_fixture.h"
#include "drives/attributes.h"

namespace {

class ListingTest : public DosTest {
protected:
    void SetUp() override {
        DosTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        MakeFile("OBRAS/INFORME.TXT", std::string(1234, 'x'));
        MakeFile("OBRAS/PLANO.DAT", std::string(1234567, 'y'));
        MakeFile("OBRAS/SUB/NOTAS.TXT", "abc");
        MakeFile("OBRAS/OCULTO.TXT", "h");
        EXPECT_TRUE(drives::WriteDosAttributes(C("OBRAS/OCULTO.TXT"), drives::kHidden).ok());
        setxattr(C().c_str(), "user.DOSSERIAL", "1A2B-3C4D", 9, 0);
        setxattr(C().c_str(), "user.DOSVOLUME", "CAMPO", 5, 0);
        // 25 December 1999, 9:05 UTC, for every entry.
        for (const char* path : {"OBRAS/INFORME.TXT", "OBRAS/PLANO.DAT", "OBRAS/SUB/NOTAS.TXT",
                                 "OBRAS/SUB", "OBRAS"}) {
            struct timespec times[2] = {{946112700, 0}, {946112700, 0}};
            utimensat(AT_FDCWD, C(path).c_str(), times, 0);
        }
    }

    // What was printed without the last line, whose free bytes depend on the host.
    static std::string WithoutFreeBytes(const std::string& output) {
        size_t end = output.rfind('\n', output.size() - 2);
        EXPECT_NE(output.find("bytes libres", end), std::string::npos) << output;
        return cp850::ToUtf8(output.substr(0, end + 1));
    }
    static std::string FromDirectoryLine(const std::string& text) {
        return text.substr(text.find(" Directorio"));
    }
};

TEST_F(ListingTest, NormalListing) {
    EXPECT_EQ(WithoutFreeBytes(Run("dir c:\\obras")),
              " El volumen de la unidad C es CAMPO\n"
              " El número de serie del volumen es 1A2B-3C4D\n"
              "\n"
              " Directorio de C:\\OBRAS\n"
              "\n"
              ".            <DIR>         25/12/99   9:05\n"
              "..           <DIR>         25/12/99   9:05\n"
              "INFORME  TXT         1.234 25/12/99   9:05\n"
              "PLANO    DAT     1.234.567 25/12/99   9:05\n"
              "SUB          <DIR>         25/12/99   9:05\n"
              "        5 archivo(s)      1.235.801 bytes\n");  // folders count, as in DOS
}

TEST_F(ListingTest, WideListing) {
    EXPECT_EQ(FromDirectoryLine(WithoutFreeBytes(Run("dir c:\\obras/w"))),
              " Directorio de C:\\OBRAS\n"
              "\n"
              "[.]             [..]            INFORME.TXT     PLANO.DAT       [SUB]           \n"
              "\n"
              "        5 archivo(s)      1.235.801 bytes\n");
}

TEST_F(ListingTest, RecursiveSearchListsOnlyFoldersWithMatchesAndTheGrandTotal) {
    EXPECT_EQ(FromDirectoryLine(WithoutFreeBytes(Run("dir c:notas.txt/s"))),
              " Directorio de C:\\OBRAS\\SUB\n"
              "\n"
              "NOTAS    TXT             3 25/12/99   9:05\n"
              "        1 archivo(s)              3 bytes\n"
              "\n"
              "Total de archivos listados:\n"
              "        1 archivo(s)              3 bytes\n");
    std::string all_texts = Run("dir c:\\obras\\*.txt /s");
    EXPECT_NE(all_texts.find("        2 archivo(s)          1.237 bytes"), std::string::npos)
        << all_texts;
}

TEST_F(ListingTest, AttributeOrderBareAndLowerCaseSwitches) {
    // INFORME.TXT is made the newest; the others keep 25/12/99.
    struct timespec later[2] = {{946199100, 0}, {946199100, 0}};
    utimensat(AT_FDCWD, C("OBRAS/INFORME.TXT").c_str(), later, 0);
    struct Case {
        const char* line;
        const char* printed;  // the whole of it: /B prints names alone
    } cases[] = {
        {"dir c:\\obras /b", "INFORME.TXT\nPLANO.DAT\nSUB\n"},
        {"dir c:\\obras /a /b", "INFORME.TXT\nOCULTO.TXT\nPLANO.DAT\nSUB\n"},
        {"dir c:\\obras /a:h /b", "OCULTO.TXT\n"},
        {"dir c:\\obras /ah /b", "OCULTO.TXT\n"},
        {"dir c:\\obras /a-d /b", "INFORME.TXT\nOCULTO.TXT\nPLANO.DAT\n"},
        {"dir c:\\obras /a:d /b", "SUB\n"},
        {"dir c:\\obras /a:-h-d /b", "INFORME.TXT\nPLANO.DAT\n"},
        {"dir c:\\obras /os /b", "SUB\nINFORME.TXT\nPLANO.DAT\n"},
        {"dir c:\\obras /o:-s /b", "PLANO.DAT\nINFORME.TXT\nSUB\n"},
        {"dir c:\\obras /oe /b", "SUB\nPLANO.DAT\nINFORME.TXT\n"},
        {"dir c:\\obras /o-n /b", "SUB\nPLANO.DAT\nINFORME.TXT\n"},
        {"dir c:\\obras /od /b", "PLANO.DAT\nSUB\nINFORME.TXT\n"},
        {"dir c:\\obras /o /b", "SUB\nINFORME.TXT\nPLANO.DAT\n"},
        {"dir c:\\obras /o-g /b", "INFORME.TXT\nPLANO.DAT\nSUB\n"},
        {"dir c:\\obras /b /l", "informe.txt\nplano.dat\nsub\n"},
        {"dir c:\\obras\\*. /b", "SUB\n"},
        {"dir c:\\obras /s /b",
         "C:\\OBRAS\\INFORME.TXT\nC:\\OBRAS\\PLANO.DAT\nC:\\OBRAS\\SUB\nC:\\OBRAS\\SUB\\NOTAS."
         "TXT\n"},
        {"dir c:\\obras /b /-b /w /a:h", nullptr},  // /-B undoes /B: a wide listing
        {"dir c:\\obras /a:q", "Modificador no válido - /A:Q\n"},
        {"dir c:\\obras /o:nx", "Modificador no válido - /O:NX\n"},
        {"dir c:\\obras /a:- /b", "Modificador no válido - /A:-\n"},
    };
    for (const Case& c : cases) {
        std::string printed = cp850::ToUtf8(Run(c.line));
        if (c.printed)
            EXPECT_EQ(printed, c.printed) << c.line;
        else
            EXPECT_NE(printed.find("OCULTO.TXT      \n"), std::string::npos) << c.line << printed;
    }
    // The footer counts what /A shows, the hidden file and the folders among it.
    EXPECT_NE(Run("dir c:\\obras /a").find("        6 archivo(s)      1.235.802 bytes"),
              std::string::npos);
    // /L lowers the names only, and a listing without an extension keeps its columns.
    std::string lower = Run("dir c:\\obras\\*. /l");
    EXPECT_NE(lower.find("sub          <DIR>         25/12/99   9:05\n"), std::string::npos)
        << lower;
    EXPECT_NE(lower.find(" Directorio de C:\\OBRAS\n"), std::string::npos);
    EXPECT_EQ(lower.find("informe"), std::string::npos);
}

TEST_F(ListingTest, ExtensionAloneAndMissingFiles) {
    std::string output = Run("dir obras\\.dat");
    SCOPED_TRACE(output);
    EXPECT_NE(output.find("PLANO    DAT"), std::string::npos);
    EXPECT_EQ(output.find("INFORME"), std::string::npos);
    EXPECT_NE(Run("dir c:\\obras\\nada.txt").find(cp850::FromUtf8("No se encontró el archivo")),
              std::string::npos);
    EXPECT_EQ(last_status_, 1);
    EXPECT_NE(Run("dir c:\\nada\\x.txt").find(cp850::FromUtf8("No se encontró la ruta")),
              std::string::npos);
}

TEST_F(ListingTest, PagedListingStopsEveryScreen) {
    for (int i = 0; i < 40; ++i) MakeFile("MUCHOS/F" + std::to_string(i) + ".TXT");
    terminal_.Type("  ");
    std::string output = Run("dir muchos/p");
    std::string prompt = "Pulse una tecla para continuar . . .\n";
    size_t first = output.find(prompt);
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(std::count(output.begin(), output.begin() + long(first), '\n'), 24);
    EXPECT_NE(output.find(prompt, first + 1), std::string::npos);
    EXPECT_FALSE(terminal_.ran_out);
}

TEST_F(ListingTest, PipeIntoMoreLeavesNoFileBehindAndPagesAt24Lines) {
    for (int i = 0; i < 30; ++i) MakeFile("MUCHOS/F" + std::to_string(i) + ".TXT");
    auto before = std::distance(std::filesystem::recursive_directory_iterator(C()), {});
    terminal_.Type(" ");
    std::string output = Run("dir c:\\muchos|more");
    EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(C()), {}), before);
    size_t prompt = output.find(cp850::FromUtf8("-- Más --<ERASE>"));
    ASSERT_NE(prompt, std::string::npos) << output;
    EXPECT_EQ(std::count(output.begin(), output.begin() + long(prompt), '\n'), 24);
    EXPECT_NE(output.find("F9       TXT"), std::string::npos) << output;
}

TEST_F(ListingTest, FindLineOfTheShellModule) {
    // The shell's Find builds exactly this line.
    ASSERT_TRUE(drives_->ChangeDirectory("c:\\obras").ok());
    std::string output = Run("dir c:notas.txt/s|more");
    EXPECT_NE(output.find(" Directorio de C:\\OBRAS\\SUB"), std::string::npos) << output;
}

TEST_F(ListingTest, AQuestionOnTheLeftOfAPipeIsShownBeforeItsAnswer) {
    terminal_.Type("n");
    std::string output = Run("del c:\\obras|more");
    EXPECT_NE(output.find(cp850::FromUtf8("¿Está seguro (S/N)? n")), std::string::npos) << output;
    EXPECT_TRUE(Exists("OBRAS/INFORME.TXT"));
}

TEST_F(ListingTest, TypeAndMore) {
    MakeFile("LEEME.TXT", "uno\r\ndos\r\n\x1A basura");
    EXPECT_EQ(Run("type leeme.txt"), "uno\ndos\n");
    EXPECT_EQ(Run("type leeme.txt|more"), "uno\ndos\n");
    EXPECT_EQ(Run("more leeme.txt"), "uno\ndos\n");
}

}  // namespace

namespace {

TEST_F(ListingTest, OutputAndInputRedirectedToAndFromFiles) {
    MakeFile("LEEME.TXT", "uno\r\ndos\r\n");
    EXPECT_EQ(Run("dir c:\\obras /w > lista.txt"), "");
    std::string listing = ReadFile("LISTA.TXT");
    EXPECT_NE(listing.find("INFORME.TXT     PLANO.DAT"), std::string::npos) << listing;
    EXPECT_NE(listing.find(" Directorio de C:\\OBRAS\r\n"), std::string::npos);
    EXPECT_EQ(Run("echo fin>>lista.txt"), "");
    EXPECT_TRUE(ReadFile("LISTA.TXT").ends_with("bytes libres\r\nfin\r\n"));
    EXPECT_EQ(Run("more < leeme.txt"), "uno\ndos\n");
    EXPECT_EQ(Run("type leeme.txt|more > copia.txt"), "");
    EXPECT_EQ(ReadFile("COPIA.TXT"), "uno\r\ndos\r\n");
    EXPECT_EQ(Run("dir > nul"), "");
    EXPECT_NE(Run("dir > a+b").find(cp850::FromUtf8("Nombre de archivo no válido")),
              std::string::npos);
    EXPECT_NE(Run("dir >").find("Error de sintaxis"), std::string::npos);
    EXPECT_NE(
        Run("more < nada.txt").find(cp850::FromUtf8("No se encontró el archivo - C:\\NADA.TXT")),
        std::string::npos);
}

}  // namespace
