#pragma once
// The text the editor works on: lines of CP850 characters, a cursor, a selection that runs from
// an anchor to the cursor, and whether anything changed since the last save.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct TextPosition {
    size_t line = 0;
    size_t column = 0;
    bool operator==(const TextPosition&) const = default;
    bool operator<(const TextPosition& other) const {
        return line != other.line ? line < other.line : column < other.column;
    }
};

// Whether a search tells capitals from small letters.
enum class LetterCase { Match, Ignore };

class TextBuffer {
public:
    TextBuffer() : lines_(1) {}
    // Lines split at LF, a CR before it dropped; the text must already be known to be text.
    explicit TextBuffer(std::string_view text);
    // The lines joined with CR LF, as DOS text files are.
    std::string ToDosText() const;

    const std::vector<std::string>& lines() const { return lines_; }
    TextPosition cursor() const { return cursor_; }
    bool modified() const { return modified_; }
    void MarkSaved() { modified_ = false; }
    bool overwrite() const { return overwrite_; }
    void ToggleOverwrite() { overwrite_ = !overwrite_; }

    // Typing: a character replaces the selection, or goes in (or over, in overwrite mode).
    void Type(char c);
    void SplitLine();  // Enter
    void Backspace();
    void Delete();

    // Moves; with `select` the selection grows from where the cursor was, else it goes.
    void MoveLeft(bool select);
    void MoveRight(bool select);
    void MoveUp(bool select, size_t count = 1);
    void MoveDown(bool select, size_t count = 1);
    void MoveHome(bool select);
    void MoveEnd(bool select);
    void MoveTo(TextPosition position, bool select);

    bool HasSelection() const { return has_selection_ && anchor_ != cursor_; }
    // The selection in text order.
    std::pair<TextPosition, TextPosition> Selection() const;
    std::string SelectedText() const;
    void DeleteSelection();
    void InsertText(std::string_view text);  // "\n" starts a new line

    // The next place of `text` after the cursor, wrapping round to the start; selects it.
    bool Find(std::string_view text, LetterCase letter_case);

private:
    void StartOrDropSelection(bool select);
    void ClampColumn();

    std::vector<std::string> lines_;
    TextPosition cursor_;
    TextPosition anchor_;
    bool has_selection_ = false;
    bool modified_ = false;
    bool overwrite_ = false;
};

}  // namespace dos
