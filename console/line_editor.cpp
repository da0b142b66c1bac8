#include "console/line_editor.h"

#include <algorithm>

namespace console {

LineEditor::LineEditor(std::string_view template_line, std::span<const std::string> history,
                       LineEditing editing)
    : template_(template_line), history_(history), editing_(editing), recalled_(history.size()) {}

void LineEditor::Type(char c) {
    if (cursor_ < line_.size() && !inserting_) {
        line_[cursor_++] = c;
    } else if (line_.size() < kMaxLength) {
        line_.insert(cursor_++, 1, c);
    }
}

// The template lines up with the line: what is typed replaces the template character for
// character, so its next character is the one at the cursor.
void LineEditor::TakeFromTemplate(size_t count) {
    while (count-- > 0 && cursor_ < template_.size()) {
        size_t before = cursor_;
        Type(template_[cursor_]);
        if (cursor_ == before) return;  // the line is full
    }
}

void LineEditor::Recall(size_t position) {
    recalled_ = position;
    line_ = position < history_.size() ? history_[position].substr(0, kMaxLength) : std::string();
    cursor_ = line_.size();
}

bool LineEditor::Apply(KeyPress key) {
    const bool recall = editing_ == LineEditing::Recall;
    if (!key.IsExtended()) {
        switch (key.code) {
            case keys::kEnter:
                inserting_ = false;  // each line starts overwriting again
                return true;
            case keys::kBackspace:
                if (cursor_ > 0) line_.erase(--cursor_, 1);
                return false;
            case keys::kEscape:
                if (recall) line_.clear(), cursor_ = 0;
                return false;
            default:
                if (key.code >= 32) Type(char(key.code));
                return false;
        }
    }
    switch (key.scan) {
        case keys::kF1:
            TakeFromTemplate(1);
            break;
        case keys::kF3:
            TakeFromTemplate(template_.size());
            break;
        case keys::kRight:
            // At the end of the line the arrow goes on into the template, as F1.
            if (recall && cursor_ < line_.size())
                ++cursor_;
            else
                TakeFromTemplate(1);
            break;
        default:
            if (!recall) break;
            switch (key.scan) {
                case keys::kLeft:
                    if (cursor_ > 0) --cursor_;
                    break;
                case keys::kHome:
                    cursor_ = 0;
                    break;
                case keys::kEnd:
                    cursor_ = line_.size();
                    break;
                case keys::kDelete:
                    if (cursor_ < line_.size()) line_.erase(cursor_, 1);
                    break;
                case keys::kInsert:
                    inserting_ = !inserting_;
                    break;
                case keys::kUp:
                    if (recalled_ > 0) Recall(recalled_ - 1);
                    break;
                case keys::kDown:
                    if (recalled_ < history_.size()) Recall(recalled_ + 1);
                    break;
                case keys::kPageUp:
                    if (!history_.empty()) Recall(0);
                    break;
                case keys::kPageDown:
                    if (!history_.empty()) Recall(history_.size() - 1);
                    break;
                default:
                    break;
            }
    }
    return false;
}

}  // namespace console
