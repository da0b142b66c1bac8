#include "dos/interpreter.h"

#include <algorithm>
#include <array>

#include "console/cp850.h"
#include "dos/buffer_terminal.h"
#include "dos/commands/commands.h"
#include "dos/dos_names.h"
#include "dos/run_line.h"

namespace dos {

namespace {

struct CommandEntry {
    std::string_view name;
    CommandFunction run;
};

constexpr std::array kCommands = {
    CommandEntry{"ATTRIB", RunAttrib},
};

CommandFunction FindCommand(std::string_view verb) {
    std::string upper = UpperDos(verb);
    for (const CommandEntry& entry : kCommands)
        if (entry.name == upper) return entry.run;
    return nullptr;
}

int RunOne(CommandContext& context, const CommandWords& words) {
    if (CommandFunction run = FindCommand(words.verb)) return run(context, words);
    context.terminal.WriteLine("Comando o nombre de archivo no válido"_cp850);
    return 1;
}

}  // namespace

char CommandContext::Ask(std::string_view question, std::string_view answers) {
    terminal.Write(question);
    for (;;) {
        KeyPress key = terminal.ReadKey();
        if (key.code == keys::kCtrlC || terminal.TakeBreakRequest()) {
            terminal.WriteLine("^C");
            return 0;
        }
        if (key.IsExtended()) continue;
        char answer = UpperDosChar(char(key.code));
        if (answers.find(answer) != std::string_view::npos) {
            terminal.WriteLine(std::string(1, char(key.code)));
            return answer;
        }
    }
}

int RunLine(CommandContext& context, std::string_view line) {
    std::vector<std::string> commands = SplitPipeline(line);
    std::string piped;
    int result = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        CommandWords words = ParseCommand(commands[i]);
        if (words.empty()) {
            if (commands.size() > 1) {
                context.terminal.WriteLine("Error de sintaxis"_cp850);
                return 1;
            }
            return 0;
        }
        bool last = i + 1 == commands.size();
        std::string input = std::move(piped);
        BufferTerminal buffer(context.terminal);
        CommandContext step{last ? context.terminal : buffer, context.drives, i > 0 ? &input : nullptr,
                            context.interactive};
        result = RunOne(step, words);
        context.exit_requested = context.exit_requested || step.exit_requested;
        piped = buffer.text();
    }
    return result;
}

void RunPrompt(CommandContext& context) {
    while (!context.exit_requested) {
        char drive = context.drives.CurrentDrive();
        std::string prompt = std::string(1, drive) + ":" + UpperDos(context.drives.CurrentDirectory(drive)) + ">";
        context.terminal.Write(prompt);
        std::string line = context.terminal.ReadLine();
        (void)RunLine(context, line);
        context.terminal.TakeBreakRequest();
        if (!context.exit_requested) context.terminal.WriteLine();
    }
}

void RunCommandLine(std::string_view command_line) {
    CommandContext context{ConsoleTerminal(), DriveMap::Get()};
    bool prompt = std::all_of(command_line.begin(), command_line.end(), [](char c) { return c == ' '; });
    if (prompt) {
        context.interactive = true;
        RunPrompt(context);
    } else {
        (void)RunLine(context, command_line);
    }
}

}  // namespace dos
