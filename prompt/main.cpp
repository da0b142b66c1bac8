// campo-dos, what COMMAND.COM was: the suite's command interpreter on the drive map, at a
// prompt of its own or for one line given on the host's command line.

#include <cstdio>
#include <cstdlib>

#include "common/program_main.h"
#include "console/command_runner.h"
#include "dos/interpreter.h"
#include "prompt/dos_arguments.h"
#include "prompt/standard_output_terminal.h"

namespace {

DosRequest request;

int RunOnStandardOutput(std::string_view line) {
    static StandardOutputTerminal terminal;
    return dos::RunCommandLineOn(terminal, line);
}

void RunDos() {
    // Where nothing shows the screen, what the commands write goes to standard output.
    if (!ScreenIsSeen()) console::SetCommandRunner(RunOnStandardOutput);
    int status = 0;
    if (request.kind != DosRequest::Kind::Prompt) status = RunCommand(request.line);
    if (request.kind != DosRequest::Kind::RunAndEnd) status = RunCommand("");
    EndProgramWithStatus(status);
}

}  // namespace

int main(int argc, char** argv) {
    request = ReadDosArguments(std::vector<std::string>(argv + 1, argv + argc));
    switch (request.kind) {
        case DosRequest::Kind::Help:
            std::fputs(kDosUsage, stdout);
            return 0;
        case DosRequest::Kind::Wrong:
            std::fprintf(stderr, "campo-dos: no se entiende \"%s\"\n\n%s", argv[1], kDosUsage);
            return 1;
        case DosRequest::Kind::RunAndEnd:
            // A line run from a script shows no screen unless one is asked for.
            setenv("CAMPO_DISPLAY", "headless", 0);
            break;
        default:
            break;
    }
    return RunProgram("campo-dos", RunDos);
}
