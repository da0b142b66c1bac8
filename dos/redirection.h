#pragma once
// "< file", "> file" and ">> file" on a command: its input from a file, its output into one.

#include <optional>
#include <string>
#include <string_view>

#include "dos/command_context.h"

namespace dos {

struct Redirections {
    std::string command;  // the command without its redirections
    std::optional<std::string> input;
    std::optional<std::string> output;
    bool append = false;
};

// Nothing when a "<" or ">" names no file.
std::optional<Redirections> ExtractRedirections(std::string_view command);

// The host file given with "<" (an empty path for NUL); reports and gives nothing when it
// can't be read.
std::optional<std::filesystem::path> ResolveRedirectedInput(CommandContext& context,
                                                            const std::string& dos_path);
// Writes a command's output as a DOS text file, CR LF lines, or appends it to the file where
// it stands (after the text, before an end-of-file mark); "NUL" takes it away.
bool WriteRedirectedOutput(CommandContext& context, const std::string& dos_path,
                           const std::string& output, bool append);

}  // namespace dos
