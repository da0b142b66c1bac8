#pragma once
// Where campo-dos writes when no screen is seen (headless, without a capture): the commands'
// text goes to standard output as UTF-8, so a script reads it as any program's output. Keys
// still come from the console (the key script on standard input), and the lines typed are
// written out as a terminal would echo them.

#include "dos/terminal.h"

class StandardOutputTerminal final : public dos::Terminal {
public:
    void Write(std::string_view text) override;
    KeyPress ReadKey() override;
    std::string ReadLine() override;
    std::string ReadCommandLine(std::span<const std::string> history) override;
    bool TakeBreakRequest() override;
    int Rows() const override;
    int Columns() const override;
    void ClearScreen() override {}  // nothing to clear in a stream
    void EraseCurrentLine() override;
};
