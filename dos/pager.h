#pragma once
// Output a screen at a time: after each screenful a prompt waits for a key (dir /p, more).

#include <string>
#include <string_view>

#include "dos/command_context.h"

namespace dos {

class Pager {
public:
    // `page_lines` 0 means no stops. `erase_prompt`: the prompt goes once a key is pressed,
    // rather than staying as a line of the listing.
    Pager(CommandContext& context, int page_lines, std::string prompt, bool erase_prompt);

    // Writes one line; false once the person cancelled with Ctrl+C.
    bool Line(std::string_view text);
    bool cancelled() const { return cancelled_; }

private:
    CommandContext& context_;
    int page_lines_;
    std::string prompt_;
    bool erase_prompt_;
    int written_ = 0;
    bool cancelled_ = false;
};

}  // namespace dos
