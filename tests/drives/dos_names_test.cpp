#include "drives/dos_names.h"

#include <gtest/gtest.h>

#include "cp850/cp850.h"

namespace {

TEST(DosNames, WildcardsMatchAsDosDoes) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    } cases[] = {
        {"*.*", "INFORME.TXT", true},    {"*.*", "LEEME", true},
        {"*.TXT", "INFORME.TXT", true},  {"*.txt", "INFORME.TXT", true},
        {"*.TXT", "INFORME.DOC", false}, {"*", "LEEME", true},
        {"*", "INFORME.TXT", false},     {"INF?.*", "INF.DAT", true},
        {"INF?.*", "INFO.DAT", true},    {"INF?.*", "INFOR.DAT", false},
        {"A*B.C", "AXXX.C", true},       {"?.DAT", "X.DAT", true},
        {"*.", "LEEME", true},           {"*.", "LEEME.TXT", false},
        {"DATOS", "DATOS", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drives::MatchesWildcard(c.pattern, c.name), c.matches)
            << c.pattern << " " << c.name;
}

TEST(DosNames, RenamePatternTakesCharactersFromTheOldName) {
    EXPECT_EQ(drives::ApplyRenamePattern("*.BAK", "INFORME.TXT"), "INFORME.BAK");
    EXPECT_EQ(drives::ApplyRenamePattern("?X*.*", "ABCD.TXT"), "AXCD.TXT");
    EXPECT_EQ(drives::ApplyRenamePattern("NUEVO.*", "VIEJO.DAT"), "NUEVO.DAT");
    EXPECT_EQ(drives::ApplyRenamePattern("*.", "VIEJO.DAT"), "VIEJO");
}

TEST(DosNames, NamesTypedTakeTheEightThreeFormDosGivesThem) {
    struct Case {
        const char* typed;
        const char* made;  // nullptr: DOS can't spell it
    } cases[] = {
        {"informe.txt", "INFORME.TXT"},
        {"verylongname.text", "VERYLONG.TEX"},
        {"carpetalarga", "CARPETAL"},
        {"readme~1.txt", "README~1.TXT"},
        {"*.", "*."},
        {"*.*", "*.*"},
        {"nombrelargo*.texto", "NOMBRELA.TEX"},
        {"a.b.c", nullptr},
        {".campo-copia", nullptr},
        {"año.txt", "AÑO.TXT"},
    };
    for (const Case& c : cases) {
        auto made = drives::MakeEightThree(cp850::FromUtf8(c.typed));
        if (!c.made)
            EXPECT_FALSE(made) << c.typed;
        else
            EXPECT_EQ(made.value_or("?"), cp850::FromUtf8(c.made)) << c.typed;
    }
    EXPECT_EQ(drives::LowerDos("AÑO.TXT"_cp850), "año.txt"_cp850);
}

TEST(DosNames, UpperCaseFoldsAccentedLetters) {
    EXPECT_EQ(drives::UpperDos("año_ñú.é"_cp850), "AÑO_ÑÚ.É"_cp850);
    EXPECT_EQ(drives::UpperDos("çüâ"_cp850), "ÇÜÂ"_cp850);
}

TEST(DosNames, ForbiddenAndReservedNamesAreRefused) {
    for (const char* bad : {"a<b", "a|b", "a\"b", "con", "NUL.TXT", "lpt1", "", "..", "a*b", "a b"})
        EXPECT_FALSE(drives::IsValidDosName(bad)) << bad;
    for (const char* good : {"INFORME.TXT", "a-b_c", "x", "~1", "LARGO_NOMBRE.TEXTO"})
        EXPECT_TRUE(drives::IsValidDosName(good)) << good;
}

TEST(DosNames, ShortNamesForLongAndCollidingHostNames) {
    std::vector<std::string> host = {
        "campo.ini", "Informe anual 2024.txt", "Informe anual 2025.txt", "DATOS", "datos", "a.b.c",
        "año.txt"};
    std::vector<std::string> dos = drives::AssignDosNames(host);
    EXPECT_EQ(dos[0], "CAMPO.INI");
    EXPECT_EQ(dos[1], "INFORM~1.TXT");
    EXPECT_EQ(dos[2], "INFORM~2.TXT");
    EXPECT_EQ(dos[3], "DATOS");  // host order: "DATOS" sorts before "datos" and keeps the name
    EXPECT_EQ(dos[4], "DATOS~1");
    EXPECT_EQ(dos[5], "AB~1.C");
    EXPECT_EQ(dos[6], "AÑO.TXT"_cp850);  // UTF-8 on the host, CP850 inside
}

}  // namespace
