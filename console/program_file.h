#pragma once
// A program file on a DOS drive ("ETAPA-1.EXE") is a small text that names the host program it
// stands for; ChainProgram runs that program from the folder of the running one. Any other
// content is not a program of the suite and can't be started.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace console {

inline constexpr std::string_view kProgramFileMagic = "CAMPO-PROGRAM ";

std::string ProgramFileContents(std::string_view program_name);
// The program name, when the contents are a program file of the suite with a plain name.
std::optional<std::string> ProgramNameFromFile(std::span<const uint8_t> contents);

}  // namespace console
