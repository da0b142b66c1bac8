// The title screen: a double-line box of CP850 box characters at columns 10 to 70, rows 3 to 19.
// Every row is written from column 10 in pieces of one colour each.

#include <initializer_list>
#include <string>

#include "common/whole_key.h"
#include "console/console.h"
#include "menu/main_menu.h"

namespace {

constexpr int kBoxColour = 9;
constexpr int kInteriorColour = 11;
constexpr int kProductColour = 14;
constexpr int kHintColour = 12;
constexpr int kInteriorWidth = 59;

struct Piece {
    int colour;
    std::string text;  // CP850
};

std::string Repeat(std::string_view piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += piece;
    return out;
}

std::string Blanks(int count) { return std::string(count, ' '); }

void PrintPieces(int row, std::initializer_list<Piece> pieces) {
    Locate(row, 10);
    for (const Piece& piece : pieces) {
        SetColor(piece.colour, 0);
        PrintText(piece.text);
    }
    PrintLine();
}

const std::string kBar = std::string("║"_cp850);

// "║", the interior in light cyan, "║".
void PrintInteriorRow(int row, const std::string& interior) {
    PrintPieces(row, {{kBoxColour, kBar}, {kInteriorColour, interior}, {kBoxColour, kBar}});
}

void PrintEmptyBoxRow(int row) {
    PrintPieces(row, {{kBoxColour, kBar + Blanks(kInteriorWidth) + kBar}});
}

void DrawTitleBox() {
    const std::string double_rule = Repeat("═"_cp850, kInteriorWidth);
    const std::string single_rule = Repeat("─"_cp850, 51);
    PrintPieces(3, {{kBoxColour, std::string("╔"_cp850) + double_rule + std::string("╗"_cp850)}});
    PrintInteriorRow(
        4, Blanks(3) + std::string("┌"_cp850) + single_rule + std::string("┐"_cp850) + Blanks(3));
    PrintInteriorRow(5, Blanks(3) + std::string("│"_cp850) + Blanks(6) +
                            std::string("UTILIDADES TOPOGRÁFICAS Y CARTOGRÁFICAS"_cp850) +
                            Blanks(6) + std::string("│"_cp850) + Blanks(3));
    PrintInteriorRow(
        6, Blanks(3) + std::string("└"_cp850) + single_rule + std::string("┘"_cp850) + Blanks(3));
    for (int row : {7, 8}) PrintInteriorRow(row, Blanks(kInteriorWidth));

    // The product line is one blank short of the interior; the closing piece " ║" makes up
    // for it so that the bar lands on column 70.
    Locate(9, 10);
    SetColor(kBoxColour, 0);
    PrintText(kBar);
    Locate(9, 11);
    SetColor(kProductColour, 0);
    PrintText(Blanks(24) + "CampoMAX  1.0" + Blanks(21));
    SetColor(kBoxColour, 0);
    PrintLine(" " + kBar);

    for (int row : {10, 11, 12, 13}) PrintInteriorRow(row, Blanks(kInteriorWidth));
    PrintInteriorRow(14, Blanks(10) + Repeat("─"_cp850, 39) + Blanks(10));
    PrintEmptyBoxRow(15);
    PrintPieces(16, {{kBoxColour, kBar},
                     {kHintColour, Blanks(22) + "<Tecla> Continuar"},
                     {kBoxColour, Blanks(20) + kBar}});
    PrintPieces(17, {{kBoxColour, kBar},
                     {kHintColour, Blanks(21) + "<ESC> Salir al  DOS"},
                     {kBoxColour, Blanks(19) + kBar}});
    PrintEmptyBoxRow(18);
    PrintPieces(19, {{kBoxColour, std::string("╚"_cp850) + double_rule + std::string("╝"_cp850)}});
}

}  // namespace

void ShowTitleScreen() {
    ClearScreen();
    DrawTitleBox();
    std::string key = WaitWholeKey();
    if (key.size() == 1 && key[0] == 27) {
        ClearScreen();
        EndProgram();
    }
}
