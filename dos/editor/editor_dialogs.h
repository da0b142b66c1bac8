#pragma once
// The editor's boxes: a question with a typed answer, a message, a choice of keys, and the
// drop-down menus of the bar.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"

namespace dos {

using KeySource = std::function<KeyPress()>;

// A line typed into a box; nothing on Esc.
std::optional<std::string> AskText(const KeySource& keys, std::string_view title,
                                   std::string_view prompt, std::string initial);
void ShowMessage(const KeySource& keys, std::string_view text);
// One of `answers` (upper case), or 0 on Esc.
char AskChoice(const KeySource& keys, std::string_view question, std::string_view answers);

struct MenuItem {
    std::string_view text;
    std::string_view shortcut;
    char key;  // upper case; shown brighter where it first stands in the text
};
// Runs the drop-down menus from `menu`; Left and Right go to the neighbours. Gives the menu and
// item chosen, or nothing on Esc.
std::optional<std::pair<int, int>> RunMenus(const KeySource& keys, int menu,
                                            const std::vector<std::vector<MenuItem>>& items,
                                            const std::function<void(int)>& redraw);

}  // namespace dos
