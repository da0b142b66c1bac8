#include "dos/interpreter.h"

#include <algorithm>

#include "dos/dos_clock.h"
#include "dos/run_line.h"

namespace dos {

// The console's entry: the program's console, drive map and DOS clock.
void RunCommandLine(std::string_view command_line) {
    CommandContext context{ConsoleTerminal(), drives::DriveMap::Get()};
    context.clock = &ConsoleClock();
    bool prompt =
        std::all_of(command_line.begin(), command_line.end(), [](char c) { return c == ' '; });
    if (prompt) {
        context.interactive = true;
        // Kept while the program runs, as a resident line editor keeps it between prompts.
        static CommandHistory history;
        RunPrompt(context, history);
    } else {
        (void)RunLine(context, command_line);
    }
}

}  // namespace dos
