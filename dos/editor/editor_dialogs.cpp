#include "dos/editor/editor_dialogs.h"

#include <algorithm>

#include "console/console.h"
#include "dos/editor/editor_view.h"
#include "drives/dos_names.h"

namespace dos {

namespace {

constexpr int kBoxText = 0, kBoxBack = 7, kFieldText = 15, kFieldBack = 0;

// A box with a single line border, centred; returns its first inner row.
int DrawBox(int height, int width, std::string_view title) {
    int top = std::max(2, (TextRows() - height) / 2);
    int left = std::max(1, (TextColumns() - width) / 2);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            bool top_row = row == 0, bottom_row = row == height - 1;
            bool left_edge = column == 0, right_edge = column == width - 1;
            uint8_t c = ' ';
            if (top_row)
                c = left_edge ? 0xDA : right_edge ? 0xBF : 0xC4;
            else if (bottom_row)
                c = left_edge ? 0xC0 : right_edge ? 0xD9 : 0xC4;
            else if (left_edge || right_edge)
                c = 0xB3;
            PutCell(top + row, left + column, c, kBoxText, kBoxBack);
        }
    }
    if (!title.empty()) {
        std::string text(1, ' ');
        text.append(title).append(" ");
        EditorView::PutText(top, left + (width - int(text.size())) / 2, text, kBoxText, kBoxBack);
    }
    return top + 1;
}

int BoxLeft(int width) { return std::max(1, (TextColumns() - width) / 2); }

}  // namespace

std::optional<std::string> AskText(const KeySource& keys, std::string_view title,
                                   std::string_view prompt, std::string initial) {
    // As wide as a line of 80 allows, narrower on a 40-column screen.
    const int kWidth = std::min(64, TextColumns() - 2);
    int row = DrawBox(6, kWidth, title);
    int left = BoxLeft(kWidth) + 2;
    EditorView::PutText(row, left, prompt, kBoxText, kBoxBack);
    EditorView::PutText(row + 3, left, "ENTRAR=Aceptar  ESC=Cancelar", kBoxText, kBoxBack);
    std::string text = std::move(initial);
    const int field = kWidth - 4;
    for (;;) {
        size_t shown_from = text.size() >= size_t(field) ? text.size() - size_t(field) + 1 : 0;
        for (int i = 0; i < field; ++i) {
            size_t at = shown_from + size_t(i);
            PutCell(row + 1, left + i, at < text.size() ? uint8_t(text[at]) : ' ', kFieldText,
                    kFieldBack);
        }
        Locate(row + 1, left + int(text.size() - shown_from));
        ShowTextCursor(true);
        KeyPress key = keys();
        if (key.code == keys::kEscape) return std::nullopt;
        if (key.code == keys::kEnter) return text;
        if (key.code == keys::kBackspace) {
            if (!text.empty()) text.pop_back();
        } else if (!key.IsExtended() && key.code >= 32 && text.size() < 255) {
            text += char(key.code);
        }
    }
}

void ShowMessage(const KeySource& keys, std::string_view text) {
    int width = std::min(TextColumns() - 2, std::max(40, int(text.size()) + 6));
    int row = DrawBox(5, width, {});
    EditorView::PutText(row, BoxLeft(width) + 2, text, kBoxText, kBoxBack);
    EditorView::PutText(row + 2, BoxLeft(width) + 2, "Pulse una tecla", kBoxText, kBoxBack);
    ShowTextCursor(false);
    keys();
}

char AskChoice(const KeySource& keys, std::string_view question, std::string_view answers) {
    int width = std::min(TextColumns() - 2, std::max(40, int(question.size()) + 6));
    int row = DrawBox(4, width, {});
    EditorView::PutText(row, BoxLeft(width) + 2, question, kBoxText, kBoxBack);
    ShowTextCursor(false);
    for (;;) {
        KeyPress key = keys();
        if (key.code == keys::kEscape) return 0;
        if (key.IsExtended()) continue;
        char answer = drives::UpperDosChar(char(key.code));
        if (answers.find(answer) != std::string_view::npos) return answer;
    }
}

std::optional<std::pair<int, int>> RunMenus(const KeySource& keys, int menu,
                                            const std::vector<std::vector<MenuItem>>& items,
                                            const std::function<void(int)>& redraw) {
    int item = 0;
    for (;;) {
        redraw(menu);
        const std::vector<MenuItem>& list = items[size_t(menu)];
        int width = 0;
        for (const MenuItem& entry : list)
            width = std::max(width, int(entry.text.size() + entry.shortcut.size()) + 4);
        int left = MenuTitles()[menu].column - 1;
        for (int i = 0; i < int(list.size()); ++i) {
            bool chosen = i == item;
            int fg = chosen ? kBoxBack : kBoxText, bg = chosen ? kBoxText : kBoxBack;
            for (int column = 0; column < width; ++column)
                PutCell(2 + i, left + column, ' ', fg, bg);
            EditorView::PutText(2 + i, left + 1, list[size_t(i)].text, fg, bg);
            EditorView::PutText(2 + i, left + width - 1 - int(list[size_t(i)].shortcut.size()),
                                list[size_t(i)].shortcut, fg, bg);
            std::string upper = drives::UpperDos(list[size_t(i)].text);
            if (size_t at = upper.find(list[size_t(i)].key); at != std::string::npos)
                PutCell(2 + i, left + 1 + int(at), uint8_t(list[size_t(i)].text[at]),
                        chosen ? fg : 15, bg);
        }
        KeyPress key = keys();
        if (key.code == keys::kEscape) return std::nullopt;
        if (key.code == keys::kEnter) return std::pair{menu, item};
        if (key.IsExtended()) {
            switch (key.scan) {
                case keys::kUp:
                    item = (item + int(list.size()) - 1) % int(list.size());
                    break;
                case keys::kDown:
                    item = (item + 1) % int(list.size());
                    break;
                case keys::kLeft:
                    menu = (menu + kMenuCount - 1) % kMenuCount, item = 0;
                    break;
                case keys::kRight:
                    menu = (menu + 1) % kMenuCount, item = 0;
                    break;
                default:
                    break;
            }
            continue;
        }
        char letter = drives::UpperDosChar(char(key.code));
        for (int i = 0; i < int(list.size()); ++i)
            if (list[size_t(i)].key == letter) return std::pair{menu, i};
    }
}

}  // namespace dos
