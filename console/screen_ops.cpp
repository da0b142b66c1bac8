// Screen operations of the console: mode, colours, cursor, printing and the text cells.

#include <algorithm>

#include "console/machine.h"

using console::EnterOperation;
using console::Machine;

void SetScreenMode(int mode) {
    Machine& m = EnterOperation();
    if (mode != 9 && mode != 12 && mode != 13)
        m.Fail(std::string("Modo de pantalla no válido: "_cp850) + std::to_string(mode));
    m.screen.SetMode(mode);
    m.dac.SetDefaults(mode);
    m.capture().Event("MODE", std::to_string(mode));
}

void SetColor(int foreground) { EnterOperation().screen.foreground = foreground; }

void SetColor(int foreground, int background) {
    Machine& m = EnterOperation();
    m.screen.foreground = foreground;
    m.screen.background = background;
}

void ClearScreen() { EnterOperation().screen.Clear(); }

void Locate(int row, int column) { EnterOperation().screen.Locate(row, column); }

void PrintText(std::string_view text) { EnterOperation().screen.Print(text); }

void PrintLine(std::string_view text) {
    Machine& m = EnterOperation();
    m.screen.Print(text);
    m.screen.NewLine();
}

int TextRows() { return EnterOperation().screen.Mode().rows; }
int TextColumns() { return EnterOperation().screen.Mode().columns; }
int CursorRow() { return EnterOperation().screen.row; }
int CursorColumn() {
    Machine& m = EnterOperation();
    return std::min(m.screen.column, m.screen.Mode().columns);
}
int ForegroundColor() { return EnterOperation().screen.foreground; }
int BackgroundColor() { return EnterOperation().screen.background; }
void ShowTextCursor(bool visible) { EnterOperation().screen.cursor_visible = visible; }
bool TextCursorShown() { return EnterOperation().screen.cursor_visible; }

void PutCell(int row, int column, uint8_t character, int foreground, int background) {
    EnterOperation().screen.PutCell(row, column, character, foreground, background);
}

uint8_t CellCharacter(int row, int column) {
    Machine& m = EnterOperation();
    const console::ModeInfo& mode = m.screen.Mode();
    if (row < 1 || row > mode.rows || column < 1 || column > mode.columns) return ' ';
    return m.screen.CellAt(row, column).character;
}

std::span<uint8_t> VideoMemory() { return EnterOperation().screen.Pixels(); }
void VideoMemoryWritten() { Machine::Get().screen.PixelsWrittenDirectly(); }
