#pragma once
// The main menu program etapa-1: the hub of the suite. It shows the title screen, then the main
// menu of nine options; a chosen option ends this program by starting its module's program.

#include <span>
#include <string_view>

struct MainMenuOption {
    char key;                       // the key that picks the option
    int row;                        // written at column 10 of this row
    std::string_view text;          // CP850
    int colour;                     // on background 0
    std::string_view program_path;  // behind InstallDir
};

// The nine options in the order they are drawn: 1 to 8, then 0.
std::span<const MainMenuOption> MainMenuOptionTable();

// The program's entry: binds F1, sets the screen up, shows the title screen and runs the menu
// cycle. It never returns.
[[noreturn]] void MainMenuEntry();

// Draws the whole menu screen over what is on the screen, without clearing it.
void DrawMainMenu();

// Bound to F1 from the first menu on: the help screen, then the menu cycle from its top.
[[noreturn]] void HelpKeyHandler();

// Clears the screen, shows the title box and waits for one key. ESC ends the suite there;
// any other key returns.
void ShowTitleScreen();

// Clears the screen, shows how the main menu is used and waits for one key.
void ShowHelpScreen();
