#pragma once
// The presentation's picture on the 320×200 256-colour screen.

#include <string_view>

// Opens the file on channel 1 for byte access and draws its first image; the file stays open
// for the caller's CloseAllFiles. A refused file writes its message and ends the program. A
// missing file draws nothing, and a damaged one as much as could be decoded: the presentation
// goes on over what is on the screen.
void ShowGifPicture(std::string_view dos_path);
