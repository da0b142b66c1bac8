// The screen procedures of the shell module: submenus, option keys, questions and the command
// screen. Every screen is drawn from scratch; nothing of an earlier one is kept.

#include "common/module_frame.h"
#include "common/whole_key.h"
#include "console/console.h"
#include "shell/shell_module.h"
#include "shell/shell_texts.h"

namespace {

constexpr int kTextColumn = 10;

}  // namespace

void PrintWithProductName(std::string_view before, std::string_view after) {
    SetColor(12);
    PrintText(before);
    SetColor(14);
    PrintText("CampoMAX 1.0");
    SetColor(12);
    PrintLine(after);
}

void ShowSubmenu(std::span<const std::string_view> option_texts) {
    ClearScreen();
    ModuleFrame(kModuleNumber, kModuleTitle);
    SetColor(12, 0);
    Locate(23, 4);
    PrintLine("<F3+Enter> Menú"_cp850);
    SetColor(3, 0);
    EnableKeyTrap(kMenuKey);
    SetColor(3, 0);
    int row = 5;
    for (std::string_view text : option_texts) {
        Locate(++row, kTextColumn);
        PrintLine(text);
    }
    if (!option_texts.empty()) {
        Locate(row + 2, kTextColumn);
        PrintLine(kChooseOptionLine);
    }
}

char ReadOption(std::string_view valid_keys) {
    for (;;) {
        std::string key = WaitWholeKey();
        if (key.empty()) continue;
        if (key.size() == 1 && valid_keys.find(key[0]) != std::string_view::npos) return key[0];
        InvalidOptionNotice();
    }
}

std::string PromptLine(int position, std::string_view prompt) {
    Locate(1 + 5 * position, kTextColumn);
    PrintLine(prompt);
    Locate(3 + 5 * position, kTextColumn);
    return ReadLine();
}

void RunCommandScreen(std::string_view echo_line, std::string_view command_line) {
    ClearScreen();
    PrintWithProductName("Shell de MS-DOS de ", ".");
    PrintLine("");
    PrintLine(echo_line);
    PrintLine("");
    SetColor(3, 0);
    RunCommand(command_line);
    PrintLine("");
    PrintWithProductName("Pulse cualquier tecla para volver a ", "...");
    while (WaitWholeKey().empty()) {
    }
    SetColor(3, 0);
}

char ReadLetterChoice(std::string_view letters) {
    for (;;) {
        std::string key = UpperCase(WaitWholeKey());
        if (key.size() == 1 && letters.find(key[0]) != std::string_view::npos) return key[0];
    }
}
