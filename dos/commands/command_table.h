#pragma once
// The one list of the interpreter's commands: what each is called, what runs it, its help.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "dos/command_context.h"

namespace dos {

struct CommandRow {
    std::string_view name;                    // upper case, as HELP lists it
    std::array<std::string_view, 2> aliases;  // other names of the same command; empty ones unused
    CommandFunction run;
    std::string_view help;  // CP850: a line saying what it does, then how it is written
};

std::span<const CommandRow> CommandTable();
// The row of a command by its name or an alias, in any case; null when there is none.
const CommandRow* FindCommand(std::string_view name);
// Every command with the first line of its help, for HELP alone.
std::string CommandList();

}  // namespace dos
