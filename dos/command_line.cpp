#include "dos/command_line.h"

#include "drives/dos_names.h"

namespace dos {

namespace {

bool IsDelimiter(char c) { return c == ' ' || c == '\t' || c == ',' || c == ';' || c == '='; }

// The characters that end a verb: a delimiter, or one that can't be part of a file name.
bool EndsVerb(char c) {
    return IsDelimiter(c) || c == '/' || c == '\\' || c == '.' || c == ':' || c == '+' ||
           c == '"' || c == '<' || c == '>' || c == '|' || c == '[' || c == ']';
}

}  // namespace

bool CommandWords::HasSwitch(std::string_view name) const {
    for (const std::string& s : switches)
        if (s == drives::UpperDos(name)) return true;
    return false;
}

std::vector<std::string> SplitPipeline(std::string_view line) {
    std::vector<std::string> commands;
    while (true) {
        size_t bar = line.find('|');
        commands.emplace_back(line.substr(0, bar));
        if (bar == std::string_view::npos) break;
        line.remove_prefix(bar + 1);
    }
    return commands;
}

CommandWords ParseCommand(std::string_view command) {
    CommandWords words;
    size_t pos = 0;
    while (pos < command.size() && IsDelimiter(command[pos])) ++pos;
    size_t verb_start = pos;
    while (pos < command.size() && !EndsVerb(command[pos])) ++pos;
    // "A:" alone changes the drive; any other colon belongs to the arguments.
    if (pos - verb_start == 1 && pos < command.size() && command[pos] == ':') ++pos;
    words.verb = std::string(command.substr(verb_start, pos - verb_start));
    size_t first_end = verb_start;
    while (first_end < command.size() && !IsDelimiter(command[first_end]) &&
           command[first_end] != '/')
        ++first_end;
    words.first_word = std::string(command.substr(verb_start, first_end - verb_start));
    words.tail = std::string(command.substr(pos));

    std::string_view rest = command.substr(pos);
    size_t i = 0;
    while (i < rest.size()) {
        if (IsDelimiter(rest[i])) {
            ++i;
            continue;
        }
        bool is_switch = rest[i] == '/';
        if (is_switch) ++i;
        size_t start = i;
        while (i < rest.size() && !IsDelimiter(rest[i]) && rest[i] != '/') ++i;
        std::string word(rest.substr(start, i - start));
        if (is_switch) {
            if (!word.empty()) words.switches.push_back(drives::UpperDos(word));
        } else {
            words.arguments.push_back(std::move(word));
        }
    }
    return words;
}

}  // namespace dos
