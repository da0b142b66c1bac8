#include "dos/editor/text_buffer.h"

#include <algorithm>

#include "drives/dos_names.h"

namespace dos {

TextBuffer::TextBuffer(std::string_view text) {
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines_.emplace_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

std::string TextBuffer::ToDosText() const {
    std::string text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += lines_[i];
    }
    return text;
}

void TextBuffer::StartOrDropSelection(bool select) {
    if (select && !has_selection_) {
        anchor_ = cursor_;
        has_selection_ = true;
    } else if (!select) {
        has_selection_ = false;
    }
}

void TextBuffer::ClampColumn() {
    cursor_.column = std::min(cursor_.column, lines_[cursor_.line].size());
}

void TextBuffer::Type(char c) {
    if (HasSelection()) DeleteSelection();
    has_selection_ = false;
    std::string& line = lines_[cursor_.line];
    if (overwrite_ && cursor_.column < line.size())
        line[cursor_.column] = c;
    else
        line.insert(line.begin() + long(cursor_.column), c);
    ++cursor_.column;
    modified_ = true;
}

void TextBuffer::SplitLine() {
    if (HasSelection()) DeleteSelection();
    has_selection_ = false;
    std::string& line = lines_[cursor_.line];
    std::string rest = line.substr(cursor_.column);
    line.resize(cursor_.column);
    lines_.insert(lines_.begin() + long(cursor_.line) + 1, std::move(rest));
    ++cursor_.line;
    cursor_.column = 0;
    modified_ = true;
}

void TextBuffer::Backspace() {
    if (HasSelection()) return DeleteSelection();
    has_selection_ = false;
    if (cursor_.column > 0) {
        lines_[cursor_.line].erase(cursor_.column - 1, 1);
        --cursor_.column;
    } else if (cursor_.line > 0) {
        size_t joined_at = lines_[cursor_.line - 1].size();
        lines_[cursor_.line - 1] += lines_[cursor_.line];
        lines_.erase(lines_.begin() + long(cursor_.line));
        --cursor_.line;
        cursor_.column = joined_at;
    } else {
        return;
    }
    modified_ = true;
}

void TextBuffer::Delete() {
    if (HasSelection()) return DeleteSelection();
    has_selection_ = false;
    std::string& line = lines_[cursor_.line];
    if (cursor_.column < line.size()) {
        line.erase(cursor_.column, 1);
    } else if (cursor_.line + 1 < lines_.size()) {
        line += lines_[cursor_.line + 1];
        lines_.erase(lines_.begin() + long(cursor_.line) + 1);
    } else {
        return;
    }
    modified_ = true;
}

void TextBuffer::MoveLeft(bool select) {
    StartOrDropSelection(select);
    if (cursor_.column > 0)
        --cursor_.column;
    else if (cursor_.line > 0)
        cursor_ = {cursor_.line - 1, lines_[cursor_.line - 1].size()};
}

void TextBuffer::MoveRight(bool select) {
    StartOrDropSelection(select);
    if (cursor_.column < lines_[cursor_.line].size())
        ++cursor_.column;
    else if (cursor_.line + 1 < lines_.size())
        cursor_ = {cursor_.line + 1, 0};
}

void TextBuffer::MoveUp(bool select, size_t count) {
    StartOrDropSelection(select);
    cursor_.line -= std::min(count, cursor_.line);
    ClampColumn();
}

void TextBuffer::MoveDown(bool select, size_t count) {
    StartOrDropSelection(select);
    cursor_.line = std::min(cursor_.line + count, lines_.size() - 1);
    ClampColumn();
}

void TextBuffer::MoveHome(bool select) {
    StartOrDropSelection(select);
    cursor_.column = 0;
}

void TextBuffer::MoveEnd(bool select) {
    StartOrDropSelection(select);
    cursor_.column = lines_[cursor_.line].size();
}

void TextBuffer::MoveTo(TextPosition position, bool select) {
    StartOrDropSelection(select);
    cursor_.line = std::min(position.line, lines_.size() - 1);
    cursor_.column = position.column;
    ClampColumn();
}

std::pair<TextPosition, TextPosition> TextBuffer::Selection() const {
    return anchor_ < cursor_ ? std::pair{anchor_, cursor_} : std::pair{cursor_, anchor_};
}

std::string TextBuffer::SelectedText() const {
    if (!HasSelection()) return {};
    auto [from, to] = Selection();
    if (from.line == to.line) return lines_[from.line].substr(from.column, to.column - from.column);
    std::string text = lines_[from.line].substr(from.column);
    for (size_t line = from.line + 1; line < to.line; ++line) text += "\n" + lines_[line];
    return text + "\n" + lines_[to.line].substr(0, to.column);
}

void TextBuffer::DeleteSelection() {
    if (!HasSelection()) return;
    auto [from, to] = Selection();
    std::string tail = lines_[to.line].substr(to.column);
    lines_[from.line].resize(from.column);
    lines_[from.line] += tail;
    lines_.erase(lines_.begin() + long(from.line) + 1, lines_.begin() + long(to.line) + 1);
    cursor_ = from;
    has_selection_ = false;
    modified_ = true;
}

void TextBuffer::InsertText(std::string_view text) {
    if (HasSelection()) DeleteSelection();
    has_selection_ = false;
    bool saved_overwrite = overwrite_;
    overwrite_ = false;
    for (char c : text) {
        if (c == '\n')
            SplitLine();
        else if (c != '\r')
            Type(c);
    }
    overwrite_ = saved_overwrite;
}

bool TextBuffer::Find(std::string_view text, LetterCase letter_case) {
    if (text.empty()) return false;
    auto fold = [&](std::string s) {
        return letter_case == LetterCase::Ignore ? drives::UpperDos(s) : s;
    };
    std::string wanted = fold(std::string(text));
    // From just after the cursor (or the current match) to the end, then from the start.
    for (size_t step = 0; step <= lines_.size(); ++step) {
        size_t line = (cursor_.line + step) % lines_.size();
        std::string haystack = fold(lines_[line]);
        size_t from = step == 0 ? cursor_.column : 0;
        if (step == lines_.size())
            haystack.resize(std::min(haystack.size(), cursor_.column + wanted.size()));
        size_t at = from <= haystack.size() ? haystack.find(wanted, from) : std::string::npos;
        if (at == std::string::npos) continue;
        // The match is selected, the cursor at its end, so that the next search goes on past it.
        anchor_ = {line, at};
        cursor_ = {line, at + wanted.size()};
        has_selection_ = true;
        return true;
    }
    return false;
}

}  // namespace dos
