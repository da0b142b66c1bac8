#pragma once
// Text lettered in a bitmap font file open on a console channel.

#include <string_view>

// Opens the font file for 2-byte records on the channel; nothing is read yet. A missing file
// makes every later DrawFontText on that channel draw nothing.
void OpenFont(std::string_view dos_path, int channel);

// Draws the text with its first column at x and its top row at y, transparently over the
// screen. The colour goes to DrawLine unchanged. The text cursor and SetColor stay as they are.
void DrawFontText(std::string_view text, int x, int y, int colour, int channel);
