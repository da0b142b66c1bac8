// Keyboard operations. Trapped keys never reach these: the machine turns them into a pending
// trap, which fires at the start of the next console operation.

#include <algorithm>

#include "console/line_editor.h"
#include "console/machine.h"

using console::EnterOperation;
using console::Machine;

namespace {

std::string KeyText(KeyPress key) {
    return key.IsExtended() ? std::string{'\0', char(key.scan)} : std::string(1, char(key.code));
}

bool ValidFunctionKey(int n) { return n >= 1 && n <= 12; }

// Where a line being typed stands on the screen: it starts at the cursor where typing began
// and runs on over as many rows as it needs, scrolling the screen when it reaches the bottom.
class LineOnScreen {
public:
    explicit LineOnScreen(console::Screen& screen)
        : screen_(screen), row_(screen.row), column_(std::min(screen.column, Columns())) {
        if (screen.column > Columns()) {  // a prompt that filled its row: the line goes below
            screen.NewLine();
            row_ = screen.row;
            column_ = 1;
        }
    }

    // Draws `line` where it differs from what is shown, and puts the cursor at `cursor`.
    void Show(const std::string& line, size_t cursor) {
        while (RowOf(std::max(line.size(), cursor)) > screen_.Mode().rows && row_ > 1) {
            screen_.row = screen_.Mode().rows;
            screen_.NewLine();
            --row_;
        }
        for (size_t i = 0; i < std::max(line.size(), shown_); ++i) {
            uint8_t c = i < line.size() ? uint8_t(line[i]) : ' ';
            const console::Cell& now = screen_.CellAt(RowOf(i), ColumnOf(i));
            if (now.has_text && now.character == c && now.foreground == screen_.foreground &&
                now.background == screen_.background)
                continue;
            screen_.PutCell(RowOf(i), ColumnOf(i), c, screen_.foreground, screen_.background);
        }
        shown_ = line.size();
        screen_.Locate(RowOf(cursor), ColumnOf(cursor));
    }

    // Leaves the cursor on the line below the one typed.
    void Finish(const std::string& line) {
        Show(line, line.size());
        if (line.empty() || ColumnOf(line.size()) != 1) screen_.NewLine();
    }

private:
    int Columns() const { return screen_.Mode().columns; }
    int RowOf(size_t i) const { return row_ + int((size_t(column_) - 1 + i) / size_t(Columns())); }
    int ColumnOf(size_t i) const { return int((size_t(column_) - 1 + i) % size_t(Columns())) + 1; }

    console::Screen& screen_;
    int row_, column_;
    size_t shown_ = 0;
};

// Reads keys into the editor until Enter, drawing the line as it changes.
std::string ReadEditedLine(console::LineEditor editor) {
    Machine& m = EnterOperation();
    console::Screen& screen = m.screen;
    LineOnScreen shown(screen);
    // The cursor shows while the line is typed, and then is as the program had it.
    const bool cursor_was_visible = screen.cursor_visible;
    screen.cursor_visible = true;
    for (bool first = true;; first = false) {
        KeyPress key = m.WaitForKey(first);
        if (key.code == keys::kCtrlC && m.in_command > 0) {
            // Ctrl+C at a command's prompt drops the line, as DOS does; the command sees the
            // break request and stops.
            m.break_requested = true;
            shown.Show(editor.line(), editor.line().size());
            screen.Print("^C");
            screen.cursor_visible = cursor_was_visible;
            screen.NewLine();
            return {};
        }
        bool entered = editor.Apply(key);
        shown.Show(editor.line(), editor.cursor());
        if (entered) break;
    }
    screen.cursor_visible = cursor_was_visible;
    shown.Finish(editor.line());
    return editor.line();
}

}  // namespace

std::string PollKey() {
    Machine& m = EnterOperation();
    if (m.pending_scan >= 0) {
        char scan = char(m.pending_scan);
        m.pending_scan = -1;
        return std::string(1, scan);
    }
    KeyPress key;
    return m.PollForKey(key) ? KeyText(key) : std::string();
}

std::string WaitKey() {
    Machine& m = EnterOperation();
    if (m.pending_scan >= 0) {
        char scan = char(m.pending_scan);
        m.pending_scan = -1;
        return std::string(1, scan);
    }
    KeyPress key = m.WaitForKey();
    if (key.IsExtended()) {
        m.pending_scan = key.scan;
        return std::string(1, '\0');
    }
    return std::string(1, char(key.code));
}

KeyPress WaitKeyPress() { return EnterOperation().WaitForKey(); }

bool PollKeyPress(KeyPress& key) { return EnterOperation().PollForKey(key); }

std::string ReadLine() { return ReadLine(std::string_view{}); }

std::string ReadLine(std::string_view template_line) {
    return ReadEditedLine(console::LineEditor(template_line, {}, console::LineEditing::Template));
}

std::string ReadCommandLine(std::span<const std::string> history) {
    std::string_view template_line = history.empty() ? std::string_view{} : history.back();
    return ReadEditedLine(
        console::LineEditor(template_line, history, console::LineEditing::Recall));
}

void TrapKey(int function_key, TrapHandler handler) {
    Machine& m = EnterOperation();
    if (!ValidFunctionKey(function_key))
        m.Fail("Tecla de función no válida: F"_cp850.data() + std::to_string(function_key));
    m.traps[function_key] = {handler, false};
}

void EnableKeyTrap(int function_key) {
    Machine& m = EnterOperation();
    if (!ValidFunctionKey(function_key))
        m.Fail("Tecla de función no válida: F"_cp850.data() + std::to_string(function_key));
    m.traps[function_key].enabled = true;
}

void Pause(double seconds) { EnterOperation().PauseFor(seconds); }

void Beep() {
    Machine& m = EnterOperation();
    m.capture().Event("BEEP");
    m.backend().Beep();
}

bool TakeBreakRequest() {
    Machine& m = Machine::Get();
    m.GlanceAtKeyboard();
    bool requested = m.break_requested;
    m.break_requested = false;
    // A window closed or a terminal gone stops the command too, cleanly, before the program
    // ends at its next console operation.
    return requested || m.quit_requested;
}
