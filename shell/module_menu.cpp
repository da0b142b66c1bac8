// The module menu, the full shell and the run of a submenu's operations.

#include <array>
#include <string>

#include "common/install_dir.h"
#include "common/module_frame.h"
#include "console/console.h"
#include "shell/shell_module.h"
#include "shell/shell_texts.h"

namespace {

constexpr char kEscape = 27;

struct MenuLine {
    int row;
    std::string_view text;
};

constexpr MenuLine kModuleMenuLines[] = {
    {6, "1.- Operaciones con archivos."},  {7, "2.- Operaciones con directorios."},
    {8, "3.- Operaciones con discos."},    {9, "4.- Otras operaciones."},
    {11, "5.- Shell completo de MS-DOS."}, {14, kChooseOptionLine},
};

void DrawModuleMenu() {
    ClearScreen();
    ModuleFrame(kModuleNumber, kModuleTitle);
    SetColor(12, 0);
    Locate(23, 4);
    PrintLine("<ESC> Volver");
    SetColor(3, 0);
    // The F3 trap is left as it is: only a submenu switches it on.
    SetColor(3, 0);
    for (const MenuLine& line : kModuleMenuLines) {
        Locate(line.row, 10);
        PrintLine(line.text);
    }
}

// The command interpreter for interactive use; it returns when the user types EXIT.
void RunFullShell() {
    ClearScreen();
    PrintWithProductName("Shell de MS-DOS de ", ".");
    PrintLine("");
    PrintWithProductName("Teclee EXIT cuando desee volver a ", ".");
    // Colour 12 stays set for the interpreter's prompt.
    RunCommand("");
}

void RunOperation(const Operation& operation) {
    ShowSubmenu({});
    OperationAnswers answers;
    for (size_t i = 0; i < operation.prompts.size() && i < std::size(answers.answer); ++i)
        answers.answer[i] = PromptLine(int(i) + 1, operation.prompts[i]);
    if (const LetterChoice* choice = operation.choice) {
        int row = 11;
        for (std::string_view line : choice->lines) {
            Locate(row++, 10);
            PrintLine(line);
        }
        answers.choice = ReadLetterChoice(choice->letters);
    }
    CommandLines lines = operation.build_lines(answers);
    RunCommandScreen(lines.echo, lines.command);
}

}  // namespace

void StartShellModule() {
    TrapKey(kMenuKey, EnterModuleMenu);
    // The only time the mode is set: F3 and the full shell come back to a screen in mode 9.
    SetScreenMode(9);
    EnterModuleMenu();
}

void EnterModuleMenu() {
    for (;;) {
        ReadInstallDir();
        DrawModuleMenu();
        switch (ReadOption("12345\x1b")) {
            case kEscape:
                ChainProgram(InstallDir + kMainMenuProgram);
            case '1':
                RunSubmenu(FileSubmenu());
            case '2':
                RunSubmenu(DirectorySubmenu());
            case '3':
                RunSubmenu(DiskSubmenu());
            case '4':
                RunSubmenu(ClockSubmenu());
            case '5':
                // Back to the module menu at once, with no key wait.
                RunFullShell();
                break;
        }
    }
}

void RunSubmenu(Submenu submenu) {
    // At most six options, keys "1" up to their number.
    std::array<std::string_view, 6> option_texts;
    std::string valid_keys;
    for (size_t i = 0; i < submenu.size() && i < option_texts.size(); ++i) {
        option_texts[i] = submenu[i].option_text;
        valid_keys += char('1' + i);
    }
    const std::span<const std::string_view> options(option_texts.data(), valid_keys.size());
    for (;;) {
        ShowSubmenu(options);
        char key = ReadOption(valid_keys);
        RunOperation(submenu[size_t(key - '1')]);
    }
}
