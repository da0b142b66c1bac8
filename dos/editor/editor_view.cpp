#include "dos/editor/editor_view.h"

#include <algorithm>
#include <vector>

#include "console/console.h"

namespace dos {

const MenuTitle* MenuTitles() {
    static const MenuTitle kTitles[kMenuCount] = {
        {"Archivo", 2}, {"Edición"_cp850, 11}, {"Buscar", 20}};
    return kTitles;
}

int EditorView::TextRowCount() const { return std::max(1, TextRows() - 3); }
int EditorView::Columns() const { return TextColumns(); }

void EditorView::PutText(int row, int column, std::string_view text, int foreground,
                         int background) {
    for (size_t i = 0; i < text.size() && column + int(i) <= TextColumns(); ++i)
        PutCell(row, column + int(i), uint8_t(text[i]), foreground, background);
}

void EditorView::FillRow(int row, int foreground, int background) {
    for (int column = 1; column <= TextColumns(); ++column)
        PutCell(row, column, ' ', foreground, background);
}

size_t EditorView::VisualColumn(const std::string& line, size_t index) {
    size_t visual = 0;
    for (size_t i = 0; i < index && i < line.size(); ++i)
        visual = line[i] == '\t' ? (visual / kTabWidth + 1) * kTabWidth : visual + 1;
    return visual;
}

void EditorView::ScrollToCursor(const TextBuffer& buffer) {
    TextPosition cursor = buffer.cursor();
    size_t rows = size_t(TextRowCount());
    if (cursor.line < top_line_) top_line_ = cursor.line;
    if (cursor.line >= top_line_ + rows) top_line_ = cursor.line - rows + 1;
    size_t columns = size_t(Columns());
    size_t visual = VisualColumn(buffer.lines()[cursor.line], cursor.column);
    if (visual < left_column_) left_column_ = visual;
    if (visual >= left_column_ + columns) left_column_ = visual - columns + 1;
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
    for (int column = 1; column <= Columns(); ++column)
        PutCell(2, column, 0xC4, C::kText, C::kTextBack);
    std::string name = " " + title + " ";
    PutText(2, std::max(1, (Columns() - int(name.size())) / 2 + 1), name, C::kTextBack, C::kText);

    // Text.
    bool selecting = buffer.HasSelection();
    auto [from, to] = buffer.Selection();
    const size_t columns = size_t(Columns());
    std::vector<uint8_t> cells(columns);
    std::vector<bool> marked(columns);
    for (int row = 0; row < TextRowCount(); ++row) {
        size_t line_index = top_line_ + size_t(row);
        std::fill(cells.begin(), cells.end(), uint8_t(' '));
        std::fill(marked.begin(), marked.end(), false);
        if (line_index < buffer.lines().size()) {
            // Each character takes its cells from its visual column; a tab runs to the next stop.
            const std::string& line = buffer.lines()[line_index];
            size_t visual = 0;
            for (size_t i = 0; i < line.size() && visual < left_column_ + columns; ++i) {
                size_t next = line[i] == '\t' ? (visual / kTabWidth + 1) * kTabWidth : visual + 1;
                TextPosition here{line_index, i};
                bool selected = selecting && !(here < from) && here < to;
                for (size_t v = visual; v < next; ++v) {
                    if (v < left_column_ || v >= left_column_ + columns) continue;
                    cells[v - left_column_] = line[i] == '\t' ? uint8_t(' ') : uint8_t(line[i]);
                    marked[v - left_column_] = selected;
                }
                visual = next;
            }
        }
        for (size_t column = 0; column < columns; ++column)
            PutCell(FirstTextRow() + row, int(column) + 1, cells[column],
                    marked[column] ? C::kTextBack : C::kText,
                    marked[column] ? C::kText : C::kTextBack);
    }

    // Status line.
    int status_row = TextRows();
    FillRow(status_row, C::kStatus, C::kStatusBack);
    PutText(status_row, 2, "F10=Menús  Alt+A Archivo  Alt+E Edición  Alt+B Buscar"_cp850,
            C::kStatus, C::kStatusBack);
    size_t cursor_visual =
        VisualColumn(buffer.lines()[buffer.cursor().line], buffer.cursor().column);
    std::string where = std::string(buffer.overwrite() ? "SOB " : "INS ") +
                        (buffer.modified() ? "* " : "  ") + "Línea:"_cp850.data() +
                        std::to_string(buffer.cursor().line + 1) +
                        " Col:" + std::to_string(cursor_visual + 1);
    PutText(status_row, std::max(1, Columns() - int(where.size())), where, C::kStatus,
            C::kStatusBack);

    Locate(FirstTextRow() + int(buffer.cursor().line - top_line_),
           int(cursor_visual - left_column_) + 1);
    ShowTextCursor(open_menu < 0);
}

}  // namespace dos
