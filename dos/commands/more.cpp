// more: shows its input a screen at a time; the input comes through a pipe, or from a file.

#include <fstream>

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/pager.h"

namespace fs = std::filesystem;

namespace dos {

drives::Status RunMore(CommandContext& context, const CommandWords& words) {
    std::string text;
    if (context.piped_input) {
        text = *context.piped_input;
    } else if (!words.arguments.empty()) {
        auto host = context.drives.ToHost(words.arguments[0]);
        std::error_code error;
        if (!host || !fs::is_regular_file(*host, error)) {
            return host ? drives::Error{drives::ErrorCode::FileNotFound,
                                        drives::DriveMap::ToDosText(
                                            *context.drives.Locate(words.arguments[0]))}
                        : host.error();
        }
        std::ifstream in(*host, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
        if (size_t end = text.find('\x1A'); end != std::string::npos) text.resize(end);
    } else {
        context.terminal.WriteLine("Uso: orden | more, o more archivo"_cp850);
        return AlreadyReported();
    }
    Pager pager(context, context.terminal.Rows() - 1, "-- Más --"_cp850.data(),
                PromptAfterKey::Erase);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = std::string_view(text).substr(
            start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!pager.Line(line)) return AlreadyReported();
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return drives::Success();
}

}  // namespace dos
