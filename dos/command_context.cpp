#include "dos/command_context.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "dos/text_format.h"
#include "drives/dos_names.h"

namespace dos {

char CommandContext::Ask(std::string_view question, std::string_view answers) {
    // Broken between words as messages are, with room left on the last row for the blank
    // after the question and the answer echoed behind it.
    size_t end = question.find_last_not_of(' ') + 1;
    size_t width = size_t(std::max(terminal.Columns() - 2, 1));
    terminal.Write(WrapWords(question.substr(0, end), width));
    terminal.Write(question.substr(end));
    for (;;) {
        KeyPress key = terminal.ReadKey();
        if (key.code == keys::kCtrlC || terminal.TakeBreakRequest()) {
            terminal.WriteLine("^C");
            return 0;
        }
        if (key.IsExtended()) continue;
        char answer = drives::UpperDosChar(char(key.code));
        if (answers.find(answer) != std::string_view::npos) {
            terminal.WriteLine(std::string(1, char(key.code)));
            return answer;
        }
    }
}

void CommandContext::Tell(std::string_view message) {
    terminal.WriteLine(WrapWords(message, size_t(terminal.Columns())));
}

void CommandContext::StampWithDosClock(const std::filesystem::path& host_path) const {
    if (!clock) return;
    struct timespec times[2] = {{0, UTIME_OMIT}, {clock->HostTime(), 0}};
    utimensat(AT_FDCWD, host_path.c_str(), times, 0);
}

}  // namespace dos
