#include "dos/interpreter.h"

#include <algorithm>
#include <ctime>

#include "console/console.h"
#include "dos/run_line.h"

namespace dos {

// The console's entry: the program's console and drive map, and the DOS clock of the layer.
void RunCommandLine(std::string_view command_line) {
    CommandContext context{ConsoleTerminal(), DriveMap::Get()};
    context.dos_clock = [] {
        DosDateTime now = DosNow();
        std::tm parts{};
        parts.tm_year = now.year - 1900;
        parts.tm_mon = now.month - 1;
        parts.tm_mday = now.day;
        parts.tm_hour = now.hour;
        parts.tm_min = now.minute;
        parts.tm_sec = now.second;
        parts.tm_isdst = -1;
        return std::mktime(&parts);
    };
    bool prompt = std::all_of(command_line.begin(), command_line.end(), [](char c) { return c == ' '; });
    if (prompt) {
        context.interactive = true;
        RunPrompt(context);
    } else {
        (void)RunLine(context, command_line);
    }
}

}  // namespace dos
