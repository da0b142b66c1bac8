#pragma once
// Writes a ScreenFrame to the terminal incrementally: it remembers what each terminal cell
// shows and sends only the cells that differ, with the cursor moves and colour changes they
// need, so a notice of a few words costs a few dozen bytes.

#include <string>
#include <vector>

#include "console/backends/terminal/screen_frame.h"

namespace console::terminal {

class ScreenWriter {
public:
    // What the terminal shows is not known cell by cell (another program of the suite drew
    // it). If the layout stays `previous`, every cell is written over what is there, without
    // clearing first, so the change of program doesn't flicker; otherwise it is cleared.
    void ForgetContent(const Layout& previous);
    // The terminal changed size: clear it before the next frame.
    void RequireClear();

    // Appends to `out` what brings the terminal to show `frame`.
    void Write(const ScreenFrame& frame, int terminal_columns, std::string& out);
    // Appends the notice that the terminal is too small for the layout.
    void WriteTooSmall(const Layout& layout, int terminal_rows, int terminal_columns,
                       std::string& out);

private:
    void MoveTo(int row, int column, std::string& out);
    bool FillGap(const Layout& layout, int row, int column, std::string& out);

    Layout shown_layout_;
    std::vector<TermCell> shown_;
    std::vector<uint8_t> known_;
    bool clear_needed_ = true;
    bool colours_known_ = false;
    TermColour foreground_, background_;
    int cursor_row_ = -1, cursor_column_ = -1;  // terminal cell from 0; -1 when not known
    int cursor_shown_ = -1;                     // 1 shown, 0 hidden, -1 not known
};

// Appends a character as UTF-8.
void AppendGlyph(std::string& out, char32_t glyph);

}  // namespace console::terminal
