#include <gtest/gtest.h>
#include <sys/xattr.h>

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
