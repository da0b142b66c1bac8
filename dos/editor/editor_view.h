#pragma once
// What the editor draws: the menu bar, the title with the file's name, the text with its
// selection, and the status line with the cursor's line and column. Cells only, so the screen
// never scrolls under it.

#include <string>
#include <string_view>

#include "dos/editor/text_buffer.h"

namespace dos {

struct EditorColours {
    static constexpr int kText = 7, kTextBack = 1;
    static constexpr int kBar = 0, kBarBack = 7, kHotKey = 15;
    static constexpr int kStatus = 0, kStatusBack = 3;
};

class EditorView {
public:
    // The first text row and the text rows between the title and the status line.
    int FirstTextRow() const { return 3; }
    int TextRowCount() const;
    int Columns() const;

    // Scrolls so the cursor is in sight, then draws everything and puts the cursor in place.
    void Draw(const TextBuffer& buffer, const std::string& title, int open_menu);
    // Writes `text` at (row, column) in the colours, cut at the screen's edge.
    static void PutText(int row, int column, std::string_view text, int foreground, int background);
    static void FillRow(int row, int foreground, int background);
    // Where the character at `index` stands on screen, tabs running to the next stop.
    static size_t VisualColumn(const std::string& line, size_t index);
    static constexpr size_t kTabWidth = 8;

private:
    void ScrollToCursor(const TextBuffer& buffer);

    size_t top_line_ = 0;
    size_t left_column_ = 0;
};

// The menu bar's titles and where each starts (column), shared by the view and the menus.
struct MenuTitle {
    std::string_view text;
    int column;
};
const MenuTitle* MenuTitles();
inline constexpr int kMenuCount = 3;

}  // namespace dos
