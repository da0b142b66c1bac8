#include "dos/editor/editor_view.h"

#include <algorithm>

#include "console/console.h"

namespace dos {

const MenuTitle* MenuTitles() {
    static const MenuTitle kTitles[kMenuCount] = {
        {"Archivo", 2}, {"Edición"_cp850, 11}, {"Buscar", 20}};
    return kTitles;
}

int EditorView::TextRowCount() const { return std::max(1, TextRows() - 3); }
int EditorView::Columns() const { return TextColumns(); }

void EditorView::PutText(int row, int column, std::string_view text, int foreground, int background) {
    for (size_t i = 0; i < text.size() && column + int(i) <= TextColumns(); ++i)
        PutCell(row, column + int(i), uint8_t(text[i]), foreground, background);
}

void EditorView::FillRow(int row, int foreground, int background) {
    for (int column = 1; column <= TextColumns(); ++column) PutCell(row, column, ' ', foreground, background);
}

void EditorView::ScrollToCursor(const TextBuffer& buffer) {
    TextPosition cursor = buffer.cursor();
    size_t rows = size_t(TextRowCount());
    if (cursor.line < top_line_) top_line_ = cursor.line;
    if (cursor.line >= top_line_ + rows) top_line_ = cursor.line - rows + 1;
    size_t columns = size_t(Columns());
    if (cursor.column < left_column_) left_column_ = cursor.column;
    if (cursor.column >= left_column_ + columns) left_column_ = cursor.column - columns + 1;
}

void EditorView::Draw(const TextBuffer& buffer, const std::string& title, int open_menu) {
    ScrollToCursor(buffer);
    using C = EditorColours;
    // Menu bar: each title's first letter stands out, as the key that opens it with Alt.
    FillRow(1, C::kBar, C::kBarBack);
    for (int i = 0; i < kMenuCount; ++i) {
        const MenuTitle& menu = MenuTitles()[i];
        bool open = i == open_menu;
        int fg = open ? C::kBarBack : C::kBar, bg = open ? C::kBar : C::kBarBack;
        PutText(1, menu.column - 1, " ", fg, bg);
        PutText(1, menu.column, menu.text, fg, bg);
        PutText(1, menu.column + int(menu.text.size()), " ", fg, bg);
        PutCell(1, menu.column, uint8_t(menu.text[0]), open ? fg : C::kHotKey, bg);
    }
    // Title row: the file's name in the middle of a line.
    for (int column = 1; column <= Columns(); ++column) PutCell(2, column, 0xC4, C::kText, C::kTextBack);
    std::string name = " " + title + " ";
    PutText(2, std::max(1, (Columns() - int(name.size())) / 2 + 1), name, C::kTextBack, C::kText);

    // Text.
    bool selecting = buffer.HasSelection();
    auto [from, to] = buffer.Selection();
    for (int row = 0; row < TextRowCount(); ++row) {
        size_t line_index = top_line_ + size_t(row);
        int screen_row = FirstTextRow() + row;
        for (int column = 0; column < Columns(); ++column) {
            size_t text_column = left_column_ + size_t(column);
            uint8_t c = ' ';
            bool selected = false;
            if (line_index < buffer.lines().size()) {
                const std::string& line = buffer.lines()[line_index];
                if (text_column < line.size()) c = line[text_column] == '\t' ? ' ' : uint8_t(line[text_column]);
                TextPosition here{line_index, text_column};
                selected = selecting && !(here < from) && here < to && text_column < line.size() + 1;
            }
            PutCell(screen_row, column + 1, c, selected ? C::kTextBack : C::kText, selected ? C::kText : C::kTextBack);
        }
    }

    // Status line.
    int status_row = TextRows();
    FillRow(status_row, C::kStatus, C::kStatusBack);
    PutText(status_row, 2, "F10=Menús  Alt+A Archivo  Alt+E Edición  Alt+B Buscar"_cp850, C::kStatus, C::kStatusBack);
    std::string where = std::string(buffer.overwrite() ? "SOB " : "INS ") + (buffer.modified() ? "* " : "  ") +
                        "Línea:"_cp850.data() + std::to_string(buffer.cursor().line + 1) + " Col:" +
                        std::to_string(buffer.cursor().column + 1);
    PutText(status_row, std::max(1, Columns() - int(where.size())), where, C::kStatus, C::kStatusBack);

    Locate(FirstTextRow() + int(buffer.cursor().line - top_line_), int(buffer.cursor().column - left_column_) + 1);
    ShowTextCursor(open_menu < 0);
}

}  // namespace dos
