// What the terminal backend draws for the emulated screen: the same characters as the capture's
// text view, pictures as half blocks, and no more bytes than the change needs.

#include <gtest/gtest.h>

#include <cstdio>

#include "common/module_frame.h"
#include "console/backends/terminal/screen_writer.h"
#include "console/backends/terminal/word_wrap.h"
#include "console/capture.h"
#include "console/console.h"
#include "console/machine.h"
#include "cp850/cp850.h"
#include "tests/terminal/rendering_backend.h"

namespace {

using console::terminal::CellsToUpdate;
using console::terminal::ColourDepth;
using console::terminal::LayoutFor;
using console::terminal::TermColour;

struct Ended {};

class TerminalScreenTest : public ::testing::Test {
protected:
    terminal_test::RenderingBackend& Start(int rows = 25, int columns = 80,
                                           ColourDepth depth = ColourDepth::Sixteen) {
        auto backend = std::make_unique<terminal_test::RenderingBackend>("", rows, columns, depth);
        terminal_test::RenderingBackend& shown = *backend;
        console::Machine& m = console::Machine::Get();
        m.exit_hook = [](console::ExitKind, int, const std::string&) { throw Ended{}; };
        m.StartWith(std::move(backend), "test");
        return shown;
    }
    // The frame's characters, a line a grid row, as UTF-8.
    static std::vector<std::string> FrameText(const console::terminal::ScreenFrame& frame) {
        std::vector<std::string> lines;
        for (int row = 0; row < frame.layout().grid_rows; ++row) {
            std::string line;
            for (int column = 0; column < frame.layout().grid_columns; ++column)
                cp850::AppendUtf8(line, frame.At(row, column).glyph);
            lines.push_back(line);
        }
        return lines;
    }
    static std::vector<std::string> CaptureText() {
        std::string text = console::SnapshotText(console::Machine::Get().View());
        std::vector<std::string> lines;
        size_t start = text.find('\n') + 1;  // after "mode M rows R cols C"
        for (int row = 0; row < console::Machine::Get().screen.Mode().rows; ++row) {
            size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
};

TEST_F(TerminalScreenTest, ModeNineShowsWhatTheCaptureShows) {
    auto& shown = Start();
    ModuleFrame();
    Locate(10, 10);
    PrintText("Año, ÁÉÍÓÚ ñ Ç ☺"_cp850);
    DrawLine(300, 200, 420, 260, 5);  // a slanted line reads as a shade
    Pause(0.1);
    EXPECT_EQ(FrameText(shown.frame()), CaptureText());
    EXPECT_EQ(shown.frame().At(0, 1).glyph, U'┌');
}

TEST_F(TerminalScreenTest, ANoticeCostsAFewDozenBytesAndNoChangeNothing) {
    auto& shown = Start();
    ModuleFrame();
    Pause(0.1);
    Pause(0.1);
    InvalidOptionNotice();
    ASSERT_GE(shown.writes().size(), 3u);
    const std::string& full = shown.writes()[0];
    const std::string& notice = shown.writes()[2];
    EXPECT_GT(full.size(), 2000u);
    EXPECT_EQ(shown.writes()[1], "");
    EXPECT_LT(notice.size(), 60u) << testing::PrintToString(notice);
    EXPECT_NE(notice.find("Opción no válida"), std::string::npos) << testing::PrintToString(notice);
    // Colour 13 with the default palette is the terminal's own bright magenta.
    EXPECT_NE(notice.find("\x1b[95"), std::string::npos);
}

// Bright white on light grey, as the editor's menu bar has its hot keys: the grey is the VGA's
// where the terminal has the colours for it, since many a terminal's own grey is nearly its
// bright white.
TEST_F(TerminalScreenTest, BrightWhiteOnLightGreyStaysReadable) {
    struct Case {
        ColourDepth depth;
        TermColour grey;
    };
    const Case cases[] = {
        {ColourDepth::TrueColour, {TermColour::Kind::Rgb, 0, {170, 170, 170}}},
        {ColourDepth::Indexed256, {TermColour::Kind::Indexed256, 248, {}}},  // 168 grey
        {ColourDepth::Sixteen, {TermColour::Kind::Own16, 7, {}}},
    };
    for (const Case& c : cases) {
        auto& shown = Start(25, 80, c.depth);
        SetScreenMode(9);
        Locate(1, 1);
        SetColor(15, 7);
        PrintText("A");
        SetColor(0, 7);
        PrintText("rchivo");
        Pause(0.1);
        const auto& frame = shown.frame();
        const TermColour own_white{TermColour::Kind::Own16, 15, {}};
        const TermColour own_black{TermColour::Kind::Own16, 0, {}};
        EXPECT_EQ(frame.At(0, 0).foreground, own_white) << int(c.depth);
        EXPECT_EQ(frame.At(0, 0).background, c.grey) << int(c.depth);
        EXPECT_EQ(frame.At(0, 1).foreground, own_black) << int(c.depth);
        EXPECT_EQ(frame.At(0, 1).background, c.grey) << int(c.depth);
    }
}

TEST_F(TerminalScreenTest, PicturesAreHalfBlocksWithTextOverTheirCells) {
    auto& shown = Start(25, 80, ColourDepth::TrueColour);
    SetScreenMode(13);
    DrawLine(0, 0, 319, 99, 4, LineShape::FilledBox);  // the top half red
    Locate(25, 1);
    SetColor(15, 0);
    PrintText("Pulse");
    Pause(0.1);
    const auto& frame = shown.frame();
    ASSERT_EQ(frame.layout().grid_columns, 66);
    ASSERT_EQ(frame.layout().grid_rows, 25);
    const TermColour red{TermColour::Kind::Rgb, 0, {170, 0, 0}};
    const TermColour black{TermColour::Kind::Rgb, 0, {0, 0, 0}};
    EXPECT_EQ(frame.At(3, 30).glyph, U' ');
    EXPECT_EQ(frame.At(3, 30).background, red);
    // Rows 96–99 red above rows 100–103 black.
    EXPECT_EQ(frame.At(12, 30).glyph, U'▀');
    EXPECT_EQ(frame.At(12, 30).foreground, red);
    EXPECT_EQ(frame.At(12, 30).background, black);
    EXPECT_EQ(frame.At(24, 0).glyph, U'P');
    EXPECT_EQ(frame.At(24, 2).glyph, U'u');  // text cell 2's middle, x = 12, lands on grid column 2
}

TEST_F(TerminalScreenTest, AColourTableChangeRedrawsTheColoursAtOnce) {
    auto& shown = Start(25, 80, ColourDepth::TrueColour);
    SetScreenMode(13);
    DrawLine(0, 0, 319, 199, 4, LineShape::FilledBox);
    Pause(0.1);
    PortOut(0x3C8, 4);
    for (uint8_t component : {0, 0, 63}) PortOut(0x3C9, component);
    Pause(0.1);
    const std::string& fade_step = shown.writes().back();
    EXPECT_NE(fade_step.find("48;2;0;0;255"), std::string::npos);
    EXPECT_EQ(shown.frame().At(10, 10).background,
              (TermColour{TermColour::Kind::Rgb, 0, {0, 0, 255}}));
}

TEST(TerminalLayout, PlacesEachModeOrSaysItDoesNotFit) {
    struct Case {
        int mode, rows, columns;
        bool fits;
        int grid_rows, grid_columns, top, left;
    } cases[] = {
        {9, 25, 80, true, 25, 80, 0, 0},  {9, 24, 80, false, 0, 0, 0, 0},
        {9, 25, 79, false, 0, 0, 0, 0},   {9, 50, 120, true, 25, 80, 12, 20},
        {12, 30, 80, true, 30, 80, 0, 0}, {12, 29, 80, false, 0, 0, 0, 0},
        {13, 25, 80, true, 25, 66, 0, 7}, {13, 60, 200, true, 60, 160, 0, 20},
    };
    for (const Case& c : cases) {
        auto layout = LayoutFor(console::ModeInfoFor(c.mode), c.rows, c.columns);
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " at " + std::to_string(c.columns) + "×" +
                     std::to_string(c.rows));
        EXPECT_EQ(layout.fits, c.fits);
        if (!c.fits) continue;
        EXPECT_EQ(layout.grid_rows, c.grid_rows);
        EXPECT_EQ(layout.grid_columns, c.grid_columns);
        EXPECT_EQ(layout.top, c.top);
        EXPECT_EQ(layout.left, c.left);
    }
}

TEST_F(TerminalScreenTest, AHandedOverScreenIsDrawnOverWithoutClearingUnlessTheLayoutChanged) {
    Start();
    ModuleFrame();
    console::ScreenView view = console::Machine::Get().View();
    const auto layout = LayoutFor(*view.mode, 25, 80);
    for (bool same_layout : {true, false}) {
        console::terminal::ScreenFrame frame(ColourDepth::Sixteen);
        console::terminal::ScreenWriter writer;
        writer.ForgetContent(same_layout ? layout : console::terminal::Layout{});
        frame.Update(view, layout, CellsToUpdate::All);
        std::string out;
        writer.Write(frame, 80, out);
        EXPECT_EQ(out.find("\x1b[2J") != std::string::npos, !same_layout);
        EXPECT_NE(out.find("UTILIDADES TOPOGRÁFICAS"), std::string::npos);
    }
}

// Every terminal size, fitting or not, for each mode: the frame covers the grid, and no cursor
// move leaves the terminal.
TEST_F(TerminalScreenTest, AnyTerminalSizeStaysInsideTheTerminal) {
    Start();
    for (int mode : {9, 12, 13}) {
        SetScreenMode(mode);
        DrawLine(0, 0, 200, 150, 9, LineShape::FilledBox);
        PrintText("Año");
        const console::ScreenView view = console::Machine::Get().View();
        for (int rows = 20; rows <= 90; rows += 7) {
            for (int columns = 60; columns <= 280; columns += 23) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " at " + std::to_string(columns) +
                             "×" + std::to_string(rows));
                const auto layout = LayoutFor(*view.mode, rows, columns);
                console::terminal::ScreenWriter writer;
                std::string out;
                if (!layout.fits) {
                    writer.WriteTooSmall(layout, rows, columns, out);
                    continue;
                }
                EXPECT_LE(layout.top + layout.grid_rows, rows);
                EXPECT_LE(layout.left + layout.grid_columns, columns);
                console::terminal::ScreenFrame frame(ColourDepth::Indexed256);
                frame.Update(view, layout, CellsToUpdate::All);
                writer.Write(frame, columns, out);
                for (size_t at = out.find("\x1b["); at != std::string::npos;
                     at = out.find("\x1b[", at + 1)) {
                    int row = 0, column = 0;
                    char final_byte = 0;
                    if (std::sscanf(out.c_str() + at, "\x1b[%d;%d%c", &row, &column, &final_byte) ==
                            3 &&
                        final_byte == 'H') {
                        EXPECT_GE(row, 1);
                        EXPECT_LE(row, rows);
                        EXPECT_GE(column, 1);
                        EXPECT_LE(column, columns);
                    }
                }
            }
        }
    }
}

TEST(TerminalScreenWriter, SaysHowBigTheTerminalMustBe) {
    console::terminal::ScreenWriter writer;
    std::string out;
    writer.WriteTooSmall(LayoutFor(console::ModeInfoFor(12), 24, 80), 24, 80, out);
    EXPECT_NE(out.find("80×30"), std::string::npos) << out;
    EXPECT_NE(out.find("80×24"), std::string::npos) << out;
}

TEST(TerminalScreenWriter, TheTooSmallMessageBreaksBetweenWords) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::u32string> lines;
    };
    const Case cases[] = {
        {"El terminal es pequeño", 10, {U"El", U"terminal", U"es pequeño"}},
        {"El terminal es pequeño", 22, {U"El terminal es pequeño"}},
        {"hacen falta 80×30", 11, {U"hacen falta", U"80×30"}},  // × is one character
        {"a  b", 1, {U"a", U"b"}},                              // blanks go at a break
        {"Agrándelo", 4, {U"Agrá", U"ndel", U"o"}},             // a word too long is cut
        {"", 10, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(console::terminal::WrapWords(c.text, c.width), c.lines)
            << c.text << " in " << c.width;

    // On a 30-column terminal no word of the message is split over two lines.
    console::terminal::ScreenWriter writer;
    std::string out;
    writer.WriteTooSmall(LayoutFor(console::ModeInfoFor(9), 20, 30), 20, 30, out);
    EXPECT_NE(out.find("\x1b[2;1Hpequeño: hacen falta 80×25"), std::string::npos)
        << testing::PrintToString(out);
}

}  // namespace
