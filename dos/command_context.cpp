#include "dos/command_context.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "dos/text_format.h"
#include "drives/dos_names.h"

namespace dos {

char CommandContext::Ask(std::string_view question, std::string_view answers) {
    terminal.Write(question);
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
