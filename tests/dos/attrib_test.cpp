#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "cp850/cp850.h"
#include "dos_fixture.h"
#include "drives/attributes.h"

namespace {

using AttribTest = DosTest;

TEST_F(AttribTest, HidesAndShowsTheInstallationFile) {
    MakeFile("campo.ini", "C:\\CAMPO\\\r\n");
    ASSERT_TRUE(
        drives::WriteDosAttributes(C("campo.ini"), drives::kHidden | drives::kArchive).ok());
    EXPECT_EQ(Run("attrib -h c:\\campo.ini"), "");
    EXPECT_EQ(drives::ReadDosAttributes(C("campo.ini")), drives::kArchive);
    EXPECT_EQ(Run("attrib +h c:\\campo.ini"), "");
    EXPECT_EQ(drives::ReadDosAttributes(C("campo.ini")), drives::kArchive | drives::kHidden);
}

TEST_F(AttribTest, ChangesEachAttributeAndListsThem) {
    MakeFile("X.TXT");
    struct Case {
        const char* line;
        const char* listing;
    } cases[] = {
        {"attrib +r x.txt", "A      R     C:\\X.TXT\n"},
        {"attrib -a +s x.txt", "     S R     C:\\X.TXT\n"},
        {"attrib +h -r -s x.txt", "      H      C:\\X.TXT\n"},
        {"attrib +a -h", "A            C:\\X.TXT\n"},
    };
    for (const Case& c : cases) {
        // The last case names no file: it changes every file of the current folder.
        EXPECT_EQ(Run(c.line), "") << c.line;
        EXPECT_EQ(Run("attrib"), c.listing) << c.line;
    }
}

TEST_F(AttribTest, ReadsTheStoredTextFormAndItsLongerVariant) {
    MakeFile("a.txt");
    ASSERT_EQ(setxattr(C("a.txt").c_str(), "user.DOSATTRIB", "0x23\0extra", 10, 0), 0);
    EXPECT_EQ(drives::ReadDosAttributes(C("a.txt")),
              drives::kArchive | drives::kHidden | drives::kReadOnly);
    char stored[16] = {};
    ASSERT_TRUE(drives::WriteDosAttributes(C("a.txt"), drives::kHidden).ok());
    ASSERT_EQ(getxattr(C("a.txt").c_str(), "user.DOSATTRIB", stored, sizeof stored), 4);
    EXPECT_STREQ(stored, "0x02");
}

TEST_F(AttribTest, ReadFromTheOpenFolderAsByPath) {
    // Listings read each entry's attributes from the folder they have open.
    struct Case {
        const char* name;
        std::string stored;  // empty: no attribute stored
        mode_t mode;
        uint8_t expected;
    } cases[] = {
        {"OCULTO.TXT", "0x22", 0644, drives::kHidden | drives::kArchive},
        {"SISTEMA.SYS", std::string("0x07\0record", 11), 0644,
         drives::kReadOnly | drives::kHidden | drives::kSystem},
        {"LIBRE.TXT", "", 0644, drives::kArchive},
        {"SOLO.TXT", "", 0444, drives::kArchive | drives::kReadOnly},
        {"mañana.txt", "0x01", 0644, drives::kReadOnly},
        {"RARO.TXT", "basura", 0644, drives::kArchive},
        {"CARPETA", "", 0755, drives::kDirectory},
        {"OCULTA", "0x02", 0755, drives::kHidden | drives::kDirectory},
    };
    for (const Case& c : cases) {
        bool folder = c.mode == 0755;
        if (folder)
            std::filesystem::create_directory(C(c.name));
        else
            MakeFile(c.name);
        if (!c.stored.empty()) {
            ASSERT_EQ(
                setxattr(C(c.name).c_str(), "user.DOSATTRIB", c.stored.data(), c.stored.size(), 0),
                0);
        }
    }
    int folder_fd = open(C().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder_fd, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool folder = c.mode == 0755;
        chmod(C(c.name).c_str(), c.mode);
        EXPECT_EQ(drives::ReadDosAttributesAt(folder_fd, c.name, C(c.name).c_str(), folder, c.mode),
                  c.expected);
        EXPECT_EQ(drives::ReadDosAttributes(C(c.name)), c.expected);
    }
    close(folder_fd);
}

TEST_F(AttribTest, NamesAMissingFileAndRecursesWithS) {
    EXPECT_EQ(Run("attrib +h c:\\nada.txt"), "No se encontró el archivo - C:\\NADA.TXT\n"_cp850);
    EXPECT_EQ(last_status_, 1);
    MakeFile("OBRAS/UNO.DAT");
    MakeFile("OBRAS/SUB/DOS.DAT");
    MakeFile("OTRO.TXT");
    EXPECT_EQ(Run("attrib +r *.dat /s"), "");
    EXPECT_EQ(drives::ReadDosAttributes(C("OBRAS/SUB/DOS.DAT")) & drives::kReadOnly,
              drives::kReadOnly);
    EXPECT_EQ(drives::ReadDosAttributes(C("OTRO.TXT")) & drives::kReadOnly, 0);
}

TEST_F(AttribTest, RefusesAnUnknownAttribute) {
    MakeFile("X.TXT");
    EXPECT_EQ(Run("attrib +q x.txt"), "Parámetro no válido - +q\n"_cp850);
}

}  // namespace
