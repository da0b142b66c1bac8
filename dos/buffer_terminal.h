#pragma once
// The left side of a pipe writes into memory; its questions still reach the person.

#include <string>

#include "dos/terminal.h"

namespace dos {

class BufferTerminal final : public Terminal {
public:
    explicit BufferTerminal(Terminal& keys_from) : keys_from_(keys_from) {}
    void Write(std::string_view text) override { text_ += text; }
    KeyPress ReadKey() override { return keys_from_.ReadKey(); }
    std::string ReadLine() override { return keys_from_.ReadLine(); }
    bool TakeBreakRequest() override { return keys_from_.TakeBreakRequest(); }
    int Rows() const override { return keys_from_.Rows(); }
    int Columns() const override { return keys_from_.Columns(); }
    void ClearScreen() override {}
    void EraseCurrentLine() override {}
    const std::string& text() const { return text_; }

private:
    Terminal& keys_from_;
    std::string text_;
};

}  // namespace dos
