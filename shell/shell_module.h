#pragma once
// The DOS shell module etapa0: menus of file, directory, disk, clock and date operations. Each
// operation asks for its operands on a form, builds one DOS command line from the answers and
// runs it through the command interpreter on a plain screen.

#include <span>
#include <string>
#include <string_view>

// ---- Program flow ----------------------------------------------------------------------------

// The program's entry: binds F3 (still off), sets mode 9 once and enters the module menu.
[[noreturn]] void StartShellModule();

// The module menu, reached at start, by F3 and after the full shell. It reads the installation
// file anew each time; Escape starts the main menu program.
[[noreturn]] void EnterModuleMenu();

// ---- Screen procedures that every operation is built from ------------------------------------

// A cleared screen with the module frame and the "<F3+Enter> Menú" footer; switches the F3 trap
// on. Lists the option texts from row 6, then the "Elija" line two rows below the last one.
void ShowSubmenu(std::span<const std::string_view> option_texts);

// Waits until a key among `valid_keys` (one character each, compared exactly) is pressed; any
// other key gets the invalid-option notice.
char ReadOption(std::string_view valid_keys);

// Asks question `position` (1 to 3) of an operation screen and returns the line typed, as is.
std::string PromptLine(int position, std::string_view prompt);

// Runs `command_line` on a plain screen under `echo_line`, then waits for a key. The caller's
// submenu loop draws the return submenu anew afterwards.
void RunCommandScreen(std::string_view echo_line, std::string_view command_line);

// Waits until the upper-case copy of a key is one of `letters` and returns that letter; other
// keys are passed over without any sign.
char ReadLetterChoice(std::string_view letters);

// `before`, "CampoMAX 1.0" in yellow and `after`, as the plain screens head their lines;
// leaves colour 12 set.
void PrintWithProductName(std::string_view before, std::string_view after);

// ---- Operations and submenus -----------------------------------------------------------------

struct OperationAnswers {
    std::string answer[3];  // as typed, in question order
    char choice = 0;        // the upper-case letter of a letter choice, if the operation has one
};

struct CommandLines {
    std::string echo;     // shown above the command's output, answers in capitals
    std::string command;  // handed to the command interpreter, answers as typed
};

// A letter choice asked after the questions, one line each from row 11, column 10.
struct LetterChoice {
    std::span<const std::string_view> lines;
    std::string_view letters;
};

struct Operation {
    std::string_view option_text;  // its line in the submenu
    std::span<const std::string_view> prompts;
    const LetterChoice* choice;  // null when there is none
    CommandLines (*build_lines)(const OperationAnswers& answers);
};

// The operations of a submenu; option i picks operations[i - 1].
using Submenu = std::span<const Operation>;

Submenu FileSubmenu();
Submenu DirectorySubmenu();
Submenu DiskSubmenu();
Submenu ClockSubmenu();

// Shows the submenu, runs the chosen operation and shows the submenu again; only F3 leaves.
[[noreturn]] void RunSubmenu(Submenu submenu);
