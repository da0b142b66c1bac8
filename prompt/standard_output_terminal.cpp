#include "prompt/standard_output_terminal.h"

#include <cstdio>

#include "console/console.h"
#include "cp850/cp850.h"

void StandardOutputTerminal::Write(std::string_view text) {
    std::string utf8 = cp850::ToUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
}

// What was written goes out before a key is waited for, so the question is there to answer.
KeyPress StandardOutputTerminal::ReadKey() {
    std::fflush(stdout);
    return WaitKeyPress();
}

std::string StandardOutputTerminal::ReadLine() {
    std::fflush(stdout);
    std::string line = ::ReadLine();
    WriteLine(line);
    return line;
}

std::string StandardOutputTerminal::ReadCommandLine(std::span<const std::string> history) {
    std::fflush(stdout);
    std::string line = ::ReadCommandLine(history);
    WriteLine(line);
    return line;
}

bool StandardOutputTerminal::TakeBreakRequest() { return ::TakeBreakRequest(); }

int StandardOutputTerminal::Rows() const { return TextRows(); }

int StandardOutputTerminal::Columns() const { return TextColumns(); }

// A stream can't take back what it was given: the pager's prompt stays, on a line of its own.
void StandardOutputTerminal::EraseCurrentLine() { Write("\n"); }
