#include <sys/xattr.h>

#include <gtest/gtest.h>

#include "console/cp850.h"
#include "dos/attributes.h"
#include "dos_fixture.h"

namespace {

using AttribTest = DosTest;

TEST_F(AttribTest, HidesAndShowsTheInstallationFile) {
    MakeFile("campo.ini", "C:\\CAMPO\\\r\n");
    ASSERT_TRUE(dos::WriteDosAttributes(C("campo.ini"), dos::kHidden | dos::kArchive).ok());
    EXPECT_EQ(Run("attrib -h c:\\campo.ini"), "");
    EXPECT_EQ(dos::ReadDosAttributes(C("campo.ini")), dos::kArchive);
    EXPECT_EQ(Run("attrib +h c:\\campo.ini"), "");
    EXPECT_EQ(dos::ReadDosAttributes(C("campo.ini")), dos::kArchive | dos::kHidden);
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
    EXPECT_EQ(dos::ReadDosAttributes(C("a.txt")), dos::kArchive | dos::kHidden | dos::kReadOnly);
    char stored[16] = {};
    ASSERT_TRUE(dos::WriteDosAttributes(C("a.txt"), dos::kHidden).ok());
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
    EXPECT_EQ(dos::ReadDosAttributes(C("OBRAS/SUB/DOS.DAT")) & dos::kReadOnly, dos::kReadOnly);
    EXPECT_EQ(dos::ReadDosAttributes(C("OTRO.TXT")) & dos::kReadOnly, 0);
}

TEST_F(AttribTest, RefusesAnUnknownAttribute) {
    MakeFile("X.TXT");
    EXPECT_EQ(Run("attrib +q x.txt"), "Parámetro no válido - +q\n"_cp850);
}

}  // namespace
