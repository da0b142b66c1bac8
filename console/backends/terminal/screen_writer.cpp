#include "console/backends/terminal/screen_writer.h"

#include "console/backends/terminal/word_wrap.h"
#include "cp850/cp850.h"

namespace console::terminal {

namespace {

bool SameLook(const TermCell& a, const TermCell& b) {
    return a.glyph == b.glyph && a.background == b.background &&
           (a.glyph == U' ' || a.foreground == b.foreground);
}

}  // namespace

void AppendGlyph(std::string& out, char32_t glyph) {
    if (glyph < 0x80) {
        out += char(glyph);
    } else {
        cp850::AppendUtf8(out, glyph);
    }
}

void ScreenWriter::ForgetContent(const Layout& previous) {
    shown_layout_ = previous;
    shown_.clear();
    known_.clear();
    clear_needed_ = false;
    colours_known_ = false;
    cursor_row_ = cursor_column_ = -1;
    cursor_shown_ = -1;
}

void ScreenWriter::RequireClear() { clear_needed_ = true; }

void ScreenWriter::MoveTo(int row, int column, std::string& out) {
    if (row == cursor_row_ && column == cursor_column_) return;
    out += "\x1b[";
    out += std::to_string(row + 1);
    out += ';';
    out += std::to_string(column + 1);
    out += 'H';
    cursor_row_ = row;
    cursor_column_ = column;
}

// Rewriting a few unchanged cells in the colours already selected is shorter than a cursor
// move, as between the words of a notice.
bool ScreenWriter::FillGap(const Layout& layout, int row, int column, std::string& out) {
    constexpr int kMaxGap = 4;
    const int gap = layout.left + column - cursor_column_;
    if (cursor_row_ != layout.top + row || gap <= 0 || gap > kMaxGap || !colours_known_)
        return false;
    const int first = cursor_column_ - layout.left;
    for (int c = first; c < column; ++c) {
        const size_t i = size_t(row) * layout.grid_columns + c;
        const TermCell& cell = shown_[i];
        if (!known_[i] || cell.background != background_ ||
            (cell.glyph != U' ' && cell.foreground != foreground_))
            return false;
    }
    for (int c = first; c < column; ++c)
        AppendGlyph(out, shown_[size_t(row) * layout.grid_columns + c].glyph);
    cursor_column_ += gap;
    return true;
}

void ScreenWriter::Write(const ScreenFrame& frame, int terminal_columns, std::string& out) {
    const Layout& layout = frame.layout();
    const size_t count = frame.cells().size();
    if (layout != shown_layout_ || shown_.size() != count) {
        if (layout.top != shown_layout_.top || layout.left != shown_layout_.left ||
            layout.grid_rows != shown_layout_.grid_rows ||
            layout.grid_columns != shown_layout_.grid_columns)
            clear_needed_ = true;
        shown_layout_ = layout;
        shown_.assign(count, TermCell{});
        known_.assign(count, 0);
    }
    if (clear_needed_) {
        out += "\x1b[0m\x1b[2J";
        clear_needed_ = false;
        colours_known_ = false;
        known_.assign(count, 0);
    }
    for (int row = 0; row < layout.grid_rows; ++row) {
        for (int column = 0; column < layout.grid_columns; ++column) {
            const size_t i = size_t(row) * layout.grid_columns + column;
            const TermCell& wanted = frame.At(row, column);
            if (known_[i] && SameLook(shown_[i], wanted)) continue;
            if (!FillGap(layout, row, column, out))
                MoveTo(layout.top + row, layout.left + column, out);
            // A blank shows only its background: the foreground selected may stay.
            const bool blank = wanted.glyph == U' ';
            const bool new_foreground =
                !colours_known_ || (!blank && wanted.foreground != foreground_);
            const bool new_background = !colours_known_ || wanted.background != background_;
            if (new_foreground || new_background) {
                AppendSgr(out, new_foreground ? &wanted.foreground : nullptr,
                          new_background ? &wanted.background : nullptr);
                if (new_foreground) foreground_ = wanted.foreground;
                background_ = wanted.background;
                colours_known_ = true;
            }
            AppendGlyph(out, wanted.glyph);
            shown_[i] = wanted;
            known_[i] = 1;
            // At the last column the cursor stays put (no autowrap); elsewhere it moves on.
            if (++cursor_column_ >= terminal_columns) cursor_row_ = cursor_column_ = -1;
        }
    }
    if (frame.cursor_visible()) {
        MoveTo(layout.top + frame.cursor_row(), layout.left + frame.cursor_column(), out);
        if (cursor_shown_ != 1) out += "\x1b[?25h";
        cursor_shown_ = 1;
    } else if (cursor_shown_ != 0) {
        out += "\x1b[?25l";
        cursor_shown_ = 0;
    }
}

void ScreenWriter::WriteTooSmall(const Layout& layout, int terminal_rows, int terminal_columns,
                                 std::string& out) {
    const std::string message = "El terminal es demasiado pequeño: hacen falta " +
                                std::to_string(layout.needed_columns) + "×" +
                                std::to_string(layout.needed_rows) + " caracteres y tiene " +
                                std::to_string(terminal_columns) + "×" +
                                std::to_string(terminal_rows) + ". Agrándelo para seguir.";
    out += "\x1b[0m\x1b[2J\x1b[?25l";
    const std::vector<std::u32string> lines = WrapWords(message, terminal_columns);
    for (int row = 0; row < int(lines.size()) && row < terminal_rows; ++row) {
        out += "\x1b[" + std::to_string(row + 1) + ";1H";
        for (char32_t c : lines[size_t(row)]) AppendGlyph(out, c);
    }
    clear_needed_ = true;
    colours_known_ = false;
    cursor_row_ = cursor_column_ = -1;
    cursor_shown_ = 0;
}

}  // namespace console::terminal
