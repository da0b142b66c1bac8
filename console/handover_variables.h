#pragma once
// The texts of the environment variables in which the exec host hands the machine state on to
// the next program: keys typed ahead (CAMPO_TYPE_AHEAD) and the current drive and directories
// (CAMPO_CURRENT_DIRECTORIES); the DOS clock goes as CAMPO_CLOCK (clock.h). A variable is only
// ever written by the program before, but the environment is anyone's: parsing is strict, and
// anything malformed or out of range gives nullopt.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.h"
#include "drives/drive_map.h"

namespace console {

inline constexpr const char* kTypeAheadVariable = "CAMPO_TYPE_AHEAD";
inline constexpr const char* kCurrentDirectoriesVariable = "CAMPO_CURRENT_DIRECTORIES";

// Six hexadecimal digits a key: code, scan code, modifiers.
std::string FormatTypeAhead(const std::deque<KeyPress>& keys);
std::optional<std::deque<KeyPress>> ParseTypeAhead(std::string_view text);

struct CurrentDirectories {
    char current_drive = 'C';
    std::vector<drives::DosLocation> directories;
};
// "C A:5c4f42524153 C:5c43414d504f": the current drive, then a drive letter and the current
// directory's CP850 bytes in hexadecimal for each drive whose current directory isn't its root.
std::string FormatCurrentDirectories(const CurrentDirectories& current);
std::optional<CurrentDirectories> ParseCurrentDirectories(std::string_view text);

}  // namespace console
