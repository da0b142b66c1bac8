#pragma once
// The typed line as DOS keeps it while it is being typed: the characters, the cursor in them,
// the template (the line entered last, which F1 and F3 copy from) and, at the prompt, the
// lines entered before, which a resident line editor such as DOSKEY brings back with the
// arrows. Only the model: drawing it is the caller's.

#include <span>
#include <string>
#include <string_view>

#include "console/keys.h"

namespace console {

enum class LineEditing {
    Template,  // DOS's own buffered input: typing appends, Backspace, F1/Right and F3
    Recall,    // with a line editor loaded: moving, overstrike and insert, Del, Esc, history
};

class LineEditor {
public:
    static constexpr size_t kMaxLength = 255;

    // `history` is oldest first and must outlive the editor.
    LineEditor(std::string_view template_line, std::span<const std::string> history,
               LineEditing editing);

    // Acts on one key; true once Enter ended the line.
    bool Apply(KeyPress key);

    const std::string& line() const { return line_; }
    size_t cursor() const { return cursor_; }
    bool inserting() const { return inserting_; }

private:
    void Type(char c);
    void TakeFromTemplate(size_t count);
    void Recall(size_t position);

    std::string template_;
    std::span<const std::string> history_;
    LineEditing editing_;
    std::string line_;
    size_t cursor_ = 0;
    size_t recalled_;  // index into history_; history_.size() while a new line is typed
    bool inserting_ = false;
};

}  // namespace console
