#pragma once
// The left side of a pipe writes into memory. When it asks something, what it wrote so far goes
// to the screen first, so the person sees the question they answer.

#include <string>

#include "dos/terminal.h"

namespace dos {

class BufferTerminal final : public Terminal {
public:
    explicit BufferTerminal(Terminal& keys_from) : keys_from_(keys_from) {}
    void Write(std::string_view text) override { text_ += text; }
    KeyPress ReadKey() override {
        Flush();
        return keys_from_.ReadKey();
    }
    std::string ReadLine() override {
        Flush();
        return keys_from_.ReadLine();
    }
    bool TakeBreakRequest() override { return keys_from_.TakeBreakRequest(); }
    int Rows() const override { return keys_from_.Rows(); }
    int Columns() const override { return keys_from_.Columns(); }
    void ClearScreen() override {}
    void EraseCurrentLine() override {}
    const std::string& text() const { return text_; }

private:
    void Flush() {
        keys_from_.Write(text_);
        text_.clear();
    }

    Terminal& keys_from_;
    std::string text_;
};

}  // namespace dos
