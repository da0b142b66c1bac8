#pragma once
// Golden screens: the text form of a capture snapshot (nnnn.txt), read back and compared cell
// by cell, with a report that points at the cells that differ.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace golden {

struct ScreenText {
    std::string header;                                     // "mode 9 rows 25 cols 80"
    std::vector<std::string> text, foreground, background;  // one line per row, UTF-8
};

// Nothing when the file can't be read or isn't a snapshot.
std::optional<ScreenText> ReadScreenText(const std::filesystem::path& file);

// Empty when the two screens are the same; otherwise one entry per differing row and layer,
// with a line of carets under the cells that differ.
std::string DiffScreens(const ScreenText& expected, const ScreenText& actual);

}  // namespace golden
