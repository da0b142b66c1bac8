#include "dos/interpreter.h"

#include <algorithm>

#include "dos/dos_clock.h"
#include "dos/run_line.h"

namespace dos {

// The console's entry: the program's console, drive map and DOS clock.
int RunCommandLine(std::string_view command_line) {
    return RunCommandLineOn(ConsoleTerminal(), command_line);
}

int RunCommandLineOn(Terminal& terminal, std::string_view command_line) {
    CommandContext context{terminal, drives::DriveMap::Get()};
    context.clock = &ConsoleClock();
    bool prompt =
        std::all_of(command_line.begin(), command_line.end(), [](char c) { return c == ' '; });
    if (prompt) {
        context.interactive = true;
        // Kept while the program runs, as a resident line editor keeps it between prompts.
        static CommandHistory history;
        RunPrompt(context, history);
        return 0;
    }
    return RunLine(context, command_line);
}

}  // namespace dos
