#include "dos/pager.h"

namespace dos {

Pager::Pager(CommandContext& context, int page_lines, std::string prompt, PromptAfterKey after_key)
    : context_(context),
      page_lines_(page_lines),
      prompt_(std::move(prompt)),
      after_key_(after_key) {}

bool Pager::GoOn() {
    if (cancelled_) return false;
    if (context_.terminal.TakeBreakRequest()) {
        context_.terminal.WriteLine("^C");
        cancelled_ = true;
        return false;
    }
    return true;
}

bool Pager::Line(std::string_view text) {
    if (!GoOn()) return false;
    int columns = context_.terminal.Columns() > 0 ? context_.terminal.Columns() : 80;
    // A long line takes several rows of the screen.
    int rows = text.empty() ? 1 : int((text.size() + size_t(columns) - 1) / size_t(columns));
    if (page_lines_ > 0 && written_ > 0 && written_ + rows > page_lines_) {
        context_.terminal.Write(prompt_);
        KeyPress key = context_.terminal.ReadKey();
        if (key.code == keys::kCtrlC || context_.terminal.TakeBreakRequest()) {
            context_.terminal.WriteLine("^C");
            cancelled_ = true;
            return false;
        }
        if (after_key_ == PromptAfterKey::Erase)
            context_.terminal.EraseCurrentLine();
        else
            context_.terminal.WriteLine();
        written_ = 0;
    }
    context_.terminal.WriteLine(text);
    written_ += rows;
    return true;
}

}  // namespace dos
