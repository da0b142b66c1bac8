#pragma once
// A program file on a DOS drive ("ETAPA-1.EXE") is a small text that names the host program it
// stands for; ChainProgram runs that program from the suite's program folder. Any other
// content is not a program of the suite and can't be started.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace console {

inline constexpr std::string_view kProgramFileMagic = "CAMPO-PROGRAM ";
// The file that marks a host folder as the suite's own program folder, the one place where
// ChainProgram looks for the program a program file names.
inline constexpr const char* kProgramFolderMarker = "campo-program-folder";

std::string ProgramFileContents(std::string_view program_name);
// The program name, when the contents are a program file of the suite with a plain name.
std::optional<std::string> ProgramNameFromFile(std::span<const uint8_t> contents);

}  // namespace console
