#pragma once
// What campo-dos is asked to do, as COMMAND.COM read it: /C runs the rest of the line and ends,
// /K runs it and stays at the prompt, nothing gives the prompt. The switch may be joined to
// the line ("/Cdir"), as on DOS.

#include <string>
#include <vector>

struct DosRequest {
    enum class Kind { Prompt, RunAndEnd, RunAndStay, Help, Wrong };
    Kind kind = Kind::Prompt;
    std::string line;  // CP850: what /C or /K runs; for Wrong, the argument not understood
};

// `arguments` without the program's name, as the host shell handed them (UTF-8).
DosRequest ReadDosArguments(const std::vector<std::string>& arguments);

// What /? prints, UTF-8.
extern const char* const kDosUsage;
