// Text drawn into the frame buffer and remembered per cell; wrapping and scrolling.

#include "console/console.h"
#include "console/glyphs.h"
#include "tests/console/console_fixture.h"

namespace {

using TextTest = ConsoleTest;

TEST_F(TextTest, PrintPaintsTheWholeCellInTheCurrentColours) {
    SetScreenMode(9);
    SetColor(14, 1);
    Locate(2, 3);
    PrintText("A");
    const console::Cell& cell = machine().screen.CellAt(2, 3);
    EXPECT_EQ(cell.character, 'A');
    EXPECT_EQ(cell.foreground, 14);
    EXPECT_EQ(cell.background, 1);
    EXPECT_TRUE(cell.has_text);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) {
            bool ink = console::kGlyphs8x14['A'][y] & (0x80 >> x);
            EXPECT_EQ(Pixel(16 + x, 14 + y), ink ? 14 : 1);
        }
}

TEST_F(TextTest, SetColorWithOneNumberKeepsTheBackground) {
    SetColor(3, 2);
    SetColor(12);
    EXPECT_EQ(ForegroundColor(), 12);
    EXPECT_EQ(BackgroundColor(), 2);
}

TEST_F(TextTest, PrintLineEndingAtTheLastColumnMovesDownOnce) {
    SetScreenMode(9);
    Locate(5, 71);
    PrintLine("0123456789");
    EXPECT_EQ(CursorRow(), 6);
    EXPECT_EQ(CursorColumn(), 1);
    Locate(5, 75);
    PrintText("abcdefgh");
    EXPECT_EQ(machine().screen.CellAt(6, 2).character, 'h');
}

TEST_F(TextTest, PrintingPastTheLastRowScrolls) {
    SetScreenMode(9);
    Locate(1, 1);
    PrintLine("top");
    Locate(25, 1);
    PrintLine("bottom");
    EXPECT_EQ(machine().screen.CellAt(24, 1).character, 'b');
    EXPECT_EQ(machine().screen.CellAt(25, 1).has_text, false);
    EXPECT_NE(machine().screen.CellAt(1, 1).character, 't');
    EXPECT_EQ(CursorRow(), 25);
}

TEST_F(TextTest, AGraphicsPixelOverTextTakesTheCellsTextAway) {
    SetScreenMode(9);
    Locate(1, 1);
    PrintText("X");
    DrawLine(0, 13, 0, 13, 0, LineShape::Line);  // the same colour as the pixel: nothing changes
    EXPECT_TRUE(machine().screen.CellAt(1, 1).has_text);
    DrawLine(0, 13, 7, 13, 9, LineShape::Line);
    EXPECT_FALSE(machine().screen.CellAt(1, 1).has_text);
}

TEST_F(TextTest, ModeGeometry) {
    for (auto [mode, rows, columns, width, height] :
         {std::tuple{9, 25, 80, 640, 350}, {12, 30, 80, 640, 480}, {13, 25, 40, 320, 200}}) {
        SetScreenMode(mode);
        EXPECT_EQ(TextRows(), rows);
        EXPECT_EQ(TextColumns(), columns);
        EXPECT_EQ(VideoMemory().size(), size_t(width * height));
    }
}

TEST(Texts, UpperCaseTakesAccentedSmallLettersToTheirCapitals) {
    EXPECT_EQ(UpperCase("c:\\obras\\x.txt"), "C:\\OBRAS\\X.TXT");
    EXPECT_EQ(UpperCase("diciembre ñandú çà"_cp850), "DICIEMBRE ÑANDÚ ÇÀ"_cp850);
    EXPECT_EQ(UpperCase("ß ÿ 9"_cp850), "ß ÿ 9"_cp850);  // no capital in code page 850
    for (int code = 0; code < 256; ++code) {             // capitals and symbols stay as they are
        std::string one(1, char(code));
        std::string upper = UpperCase(one);
        EXPECT_EQ(UpperCase(upper), upper) << code;
    }
}

TEST(Texts, NumberTextWritesALeadingBlankUnlessNegative) {
    EXPECT_EQ(NumberText(0), " 0");
    EXPECT_EQ(NumberText(12), " 12");
    EXPECT_EQ(NumberText(-3), "-3");
    EXPECT_EQ(NumberText(0.5), " .5");
    EXPECT_EQ(NumberText(-2.25), "-2.25");
}

}  // namespace
