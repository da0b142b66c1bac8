// Screen operations of the console: mode, colours, cursor, printing and the text cells.

#include <algorithm>

#include "console/machine.h"

using console::Machine;
using console::Op;

void SetScreenMode(int mode) {
    Machine& m = Op();
    if (mode != 9 && mode != 12 && mode != 13)
        m.Fail(std::string("Modo de pantalla no válido: "_cp850) + std::to_string(mode));
    m.screen.SetMode(mode);
    m.dac.SetDefaults(mode);
    m.capture().Event("MODE", std::to_string(mode));
}

void SetColor(int foreground) { Op().screen.foreground = foreground; }

void SetColor(int foreground, int background) {
    Machine& m = Op();
    m.screen.foreground = foreground;
    m.screen.background = background;
}

void ClearScreen() { Op().screen.Clear(); }

void Locate(int row, int column) { Op().screen.Locate(row, column); }

void PrintText(std::string_view text) { Op().screen.Print(text); }

void PrintLine(std::string_view text) {
    Machine& m = Op();
    m.screen.Print(text);
    m.screen.NewLine();
}

int TextRows() { return Op().screen.Mode().rows; }
int TextColumns() { return Op().screen.Mode().columns; }
int CursorRow() { return Op().screen.row; }
int CursorColumn() {
    Machine& m = Op();
    return std::min(m.screen.column, m.screen.Mode().columns);
}
int ForegroundColor() { return Op().screen.foreground; }
int BackgroundColor() { return Op().screen.background; }
void ShowTextCursor(bool visible) { Op().screen.cursor_visible = visible; }

void PutCell(int row, int column, uint8_t character, int foreground, int background) {
    Op().screen.PutCell(row, column, character, foreground, background);
}

uint8_t CellCharacter(int row, int column) {
    Machine& m = Op();
    const console::ModeInfo& mode = m.screen.Mode();
    if (row < 1 || row > mode.rows || column < 1 || column > mode.columns) return ' ';
    return m.screen.CellAt(row, column).character;
}

std::span<uint8_t> VideoMemory() { return Op().screen.Pixels(); }
void VideoMemoryWritten() { Machine::Get().screen.PixelsWrittenDirectly(); }
