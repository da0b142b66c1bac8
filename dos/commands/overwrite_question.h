#pragma once
// "Overwrite X (Yes/No/All)?" as copy and move ask it; "All" answers the rest of the command,
// and /Y on the line answers every one beforehand (/-Y, the last word, asks again).

#include <string>

#include "cp850/cp850.h"
#include "dos/command_context.h"
#include "dos/command_line.h"

namespace dos {

enum class OverwriteAnswer { Yes, No, Cancel };

class OverwriteQuestion {
public:
    OverwriteQuestion(CommandContext& context, const CommandWords& words) : context_(context) {
        for (const std::string& s : words.switches) {
            if (s == "Y") all_ = true;
            if (s == "-Y") all_ = false;
        }
    }

    OverwriteAnswer Ask(const std::string& dos_text) {
        if (all_) return OverwriteAnswer::Yes;
        char answer = context_.Ask(
            "¿Sobrescribir "_cp850.data() + dos_text + " (Sí/No/Todos)? "_cp850.data(), "SNT");
        if (answer == 0) return OverwriteAnswer::Cancel;
        if (answer == 'T') all_ = true;
        return answer == 'N' ? OverwriteAnswer::No : OverwriteAnswer::Yes;
    }

private:
    CommandContext& context_;
    bool all_ = false;
};

}  // namespace dos
