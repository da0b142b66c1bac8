#pragma once
// A GIF writer with an LZW encoder of our own that, once the string table holds 4096 entries,
// goes on with the full table and never sends another clear code ("deferred clear"). giflib's
// encoder always clears at that point, so it can't make such a file.

#include <string>

#include "gif_writing.h"

void WriteGifKeepingFullTable(const std::string& path, const GifImageToWrite& image);
