#pragma once
// Output a screen at a time: after each screenful a prompt waits for a key (dir /p, more).

#include <string>
#include <string_view>

#include "dos/command_context.h"

namespace dos {

// What becomes of the prompt once a key is pressed: it goes, or stays as a line of the listing.
enum class PromptAfterKey { Erase, Keep };

class Pager {
public:
    // `page_lines` 0 means no stops.
    Pager(CommandContext& context, int page_lines, std::string prompt, PromptAfterKey after_key);

    // Writes one line; false once the person cancelled with Ctrl+C.
    bool Line(std::string_view text);
    // Between lines, when there is a while to go before the next one: false (after "^C") once
    // the person cancelled.
    bool GoOn();
    bool cancelled() const { return cancelled_; }

private:
    CommandContext& context_;
    int page_lines_;
    std::string prompt_;
    PromptAfterKey after_key_;
    int written_ = 0;
    bool cancelled_ = false;
};

}  // namespace dos
