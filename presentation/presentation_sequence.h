#pragma once
// The introduction: the presenter's screen faded out, "PRESENTA" faded in, the picture with the
// suite's title over it, a wait for a key, then the main menu program. F3 skips to the main
// menu from the moment the installation directory is known.

// The program's entry; never returns.
void PresentationMain();

// Closes every channel, clears the screen and starts the main menu program.
[[noreturn]] void StartMainMenu();
