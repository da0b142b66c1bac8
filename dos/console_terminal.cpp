#include <string>

#include "console/console.h"
#include "dos/terminal.h"

namespace dos {

namespace {

class ScreenTerminal final : public Terminal {
public:
    void Write(std::string_view text) override {
        while (!text.empty()) {
            size_t end = text.find('\n');
            if (end == std::string_view::npos) {
                PrintText(text);
                return;
            }
            PrintLine(text.substr(0, end));
            text.remove_prefix(end + 1);
        }
    }
    // A command's one-key answers (S/N, the pager's key) are typed at the cursor, as on DOS.
    KeyPress ReadKey() override {
        const bool cursor_was_shown = TextCursorShown();
        ShowTextCursor(true);
        KeyPress key = WaitKeyPress();
        ShowTextCursor(cursor_was_shown);
        return key;
    }
    std::string ReadLine() override { return ::ReadLine(); }
    std::string ReadCommandLine(std::span<const std::string> history) override {
        return ::ReadCommandLine(history);
    }
    bool TakeBreakRequest() override { return ::TakeBreakRequest(); }
    int Rows() const override { return TextRows(); }
    int Columns() const override { return TextColumns(); }
    void ClearScreen() override { ::ClearScreen(); }
    void EraseCurrentLine() override {
        int row = CursorRow();
        for (int column = 1; column <= TextColumns(); ++column)
            PutCell(row, column, ' ', ForegroundColor(), BackgroundColor());
        Locate(row, 1);
    }
};

}  // namespace

Terminal& ConsoleTerminal() {
    static ScreenTerminal terminal;
    return terminal;
}

}  // namespace dos
