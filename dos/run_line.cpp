#include "dos/run_line.h"

#include <algorithm>
#include <filesystem>

#include "cp850/cp850.h"
#include "dos/buffer_terminal.h"
#include "dos/commands/command_table.h"
#include "dos/commands/commands.h"
#include "dos/redirection.h"
#include "drives/dos_names.h"
#include "drives/folder_lookup.h"

namespace dos {

namespace {

// Whether the first word names a program file on a drive: the interpreter never starts one.
bool NamesProgramFile(const drives::DriveMap& drives, const std::string& word) {
    static constexpr std::string_view kProgramExtensions[] = {".EXE", ".COM", ".BAT"};
    std::string upper = drives::UpperDos(word);
    size_t name_start = upper.find_last_of("\\:");
    name_start = name_start == std::string::npos ? 0 : name_start + 1;
    bool has_extension = upper.find('.', name_start) != std::string::npos;
    std::vector<std::string> candidates;
    if (has_extension) {
        for (std::string_view ext : kProgramExtensions)
            if (upper.ends_with(ext)) candidates.push_back(word);
    } else {
        for (std::string_view ext : kProgramExtensions)
            candidates.push_back(word + std::string(ext));
    }
    for (const std::string& candidate : candidates) {
        auto host = drives.ToHost(candidate);
        std::error_code error;
        if (host && std::filesystem::is_regular_file(*host, error)) return true;
    }
    return false;
}

drives::Status RunOne(CommandContext& context, const CommandWords& words) {
    if (words.verb.size() == 2 && words.verb[1] == ':' &&
        words.tail.find_first_not_of(' ') == std::string::npos)
        return RunChangeDrive(context, words);
    if (const CommandRow* command = FindCommand(words.verb)) {
        if (words.HasSwitch("?")) {
            context.terminal.WriteLine(command->help);
            return drives::Success();
        }
        return command->run(context, words);
    }
    if (NamesProgramFile(context.drives, words.first_word)) {
        context.Tell(
            "Los programas se inician desde los menús de CampoMAX 1.0, no desde aquí"_cp850);
        return AlreadyReported();
    }
    context.terminal.WriteLine("Comando o nombre de archivo no válido"_cp850);
    return AlreadyReported();
}

}  // namespace

int RunLine(CommandContext& context, std::string_view line) {
    std::vector<std::string> commands = SplitPipeline(line);
    std::string piped;
    int result = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        auto redirected = ExtractRedirections(commands[i]);
        if (!redirected) {
            context.Report({drives::ErrorCode::SyntaxError, {}});
            return 1;
        }
        // "@" before a command only hides its echo in a batch file; at the prompt it goes.
        if (size_t first = redirected->command.find_first_not_of(" \t");
            first != std::string::npos && redirected->command[first] == '@')
            redirected->command.erase(first, 1);
        CommandWords words = ParseCommand(redirected->command);
        if (words.empty()) {
            if (commands.size() > 1) {
                context.Report({drives::ErrorCode::SyntaxError, {}});
                return 1;
            }
            return 0;
        }
        bool last = i + 1 == commands.size();
        std::string input = std::move(piped);
        bool has_input = i > 0;
        std::filesystem::path input_file;
        if (redirected->input) {
            auto file = ResolveRedirectedInput(context, *redirected->input);
            if (!file) return 1;
            input_file = std::move(*file);
            has_input = false;
        }
        // Output goes on through the pipe, into a file, or to the screen for the last command.
        bool to_screen = last && !redirected->output;
        BufferTerminal buffer(context.terminal);
        CommandContext step{to_screen ? context.terminal : buffer, context.drives,
                            has_input ? &input : nullptr, context.interactive};
        step.clock = context.clock;
        if (redirected->input) step.input_file = &input_file;
        step.echo_off = context.echo_off;
        drives::Status status = [&] {
            // A command that works through many files of a folder reads the folder once.
            drives::FolderLookupScope lookups;
            return RunOne(step, words);
        }();
        if (!status) step.Report(status.error());
        result = ExitStatus(status);
        context.exit_requested = context.exit_requested || step.exit_requested;
        context.echo_off = step.echo_off;
        piped = buffer.text();
        if (redirected->output) {
            if (!WriteRedirectedOutput(context, *redirected->output, piped, redirected->append))
                return 1;
            piped.clear();
        }
    }
    return result;
}

void CommandHistory::Add(std::string_view line) {
    if (line.find_first_not_of(' ') == std::string_view::npos) return;
    if (!lines_.empty() && lines_.back() == line) return;
    if (lines_.size() == kLongest) lines_.erase(lines_.begin());
    lines_.emplace_back(line);
}

void RunPrompt(CommandContext& context, CommandHistory& history) {
    while (!context.exit_requested) {
        char drive = context.drives.CurrentDrive();
        std::string prompt = std::string(1, drive) + ":" +
                             drives::UpperDos(context.drives.CurrentDirectory(drive)) + ">";
        if (!context.echo_off) context.terminal.Write(prompt);
        std::string line = context.terminal.ReadCommandLine(history.lines());
        history.Add(line);
        (void)RunLine(context, line);
        context.terminal.TakeBreakRequest();
        // A blank line sets each command's output off from the next prompt; an empty line and
        // cls leave none.
        std::string verb = drives::UpperDos(ParseCommand(line).verb);
        if (!context.exit_requested && !verb.empty() && verb != "CLS") context.terminal.WriteLine();
    }
}

void RunPrompt(CommandContext& context) {
    CommandHistory history;
    RunPrompt(context, history);
}

}  // namespace dos
