#pragma once
// Where a command's output goes and its answers come from: the console for a real run, a
// buffer for the left side of a pipe, a script in the tests.

#include <span>
#include <string>
#include <string_view>

#include "console/keys.h"

namespace dos {

class Terminal {
public:
    virtual ~Terminal() = default;
    // CP850 text; "\n" ends a line.
    virtual void Write(std::string_view text) = 0;
    virtual KeyPress ReadKey() = 0;
    virtual std::string ReadLine() = 0;
    // The prompt's line: the arrows bring back the lines of `history` (oldest first), F1 and
    // F3 take from the last of them as DOS's template.
    virtual std::string ReadCommandLine(std::span<const std::string> history) { return ReadLine(); }
    // Ctrl+C or Ctrl+Break since the last call.
    virtual bool TakeBreakRequest() = 0;
    virtual int Rows() const = 0;
    virtual int Columns() const = 0;
    virtual void ClearScreen() = 0;
    // Blanks the row the cursor is on and puts the cursor at its start (more's prompt goes).
    virtual void EraseCurrentLine() = 0;

    void WriteLine(std::string_view text = {}) {
        Write(text);
        Write("\n");
    }
};

// The program's console.
Terminal& ConsoleTerminal();

}  // namespace dos
