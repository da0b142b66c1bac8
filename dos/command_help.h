#pragma once
// What "/?" after a command shows: what it does and how it is written.

#include <string_view>

namespace dos {

// The help of a command by its upper-case name; empty when it has none.
std::string_view CommandHelp(std::string_view upper_name);
// Every command with the first line of its help, for HELP alone.
std::string CommandList();

}  // namespace dos
