#pragma once
// Carrying out command lines on a given terminal and drive map, so the tests need no screen.

#include <string>
#include <string_view>
#include <vector>

#include "dos/command_context.h"

namespace dos {

// Runs one command line, pipes included; returns the last command's result.
int RunLine(CommandContext& context, std::string_view line);
// The lines entered at the prompt, oldest first, for the arrows to bring back: a blank line
// is not kept, nor a line the same as the one before it.
class CommandHistory {
public:
    static constexpr size_t kLongest = 200;
    void Add(std::string_view line);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
};

// The interactive prompt: reads and runs lines until EXIT. Lines entered go into `history`.
void RunPrompt(CommandContext& context, CommandHistory& history);
void RunPrompt(CommandContext& context);

}  // namespace dos
