#pragma once
// Splitting a command line as DOS does: the verb ends at the first character that can't be in
// a name ("dir/w", "cd.."), "/" starts a switch even inside a word ("format a:/u"), blanks and
// , ; = separate words, and "|" joins commands without needing blanks.

#include <string>
#include <string_view>
#include <vector>

namespace dos {

struct CommandWords {
    std::string verb;        // as typed; "A:" for a drive change
    std::string first_word;  // the whole first word, for a program named at the prompt
    std::string tail;        // all that follows the verb, as typed (echo prints it)
    std::vector<std::string> arguments;
    std::vector<std::string> switches;  // upper case, without the "/": "S", "A:H"

    bool HasSwitch(std::string_view name) const;
    bool empty() const { return verb.empty(); }
};

// The commands of a line in pipe order.
std::vector<std::string> SplitPipeline(std::string_view line);
CommandWords ParseCommand(std::string_view command);

}  // namespace dos
