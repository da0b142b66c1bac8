#include "console/backends/terminal/word_wrap.h"

#include "cp850/cp850.h"

namespace console::terminal {

std::vector<std::u32string> WrapWords(std::string_view text, int width) {
    std::u32string rest;
    for (size_t pos = 0; pos < text.size();) rest += cp850::DecodeUtf8(text, pos);
    std::vector<std::u32string> lines;
    if (width < 1) return lines;
    const size_t room = size_t(width);
    while (!rest.empty()) {
        if (rest.size() <= room) {
            lines.push_back(rest);
            break;
        }
        // The last blank that leaves the line within the room, or a cut in a long word.
        size_t blank = rest.rfind(U' ', room);
        const bool cut = blank == std::u32string::npos || blank == 0;
        size_t end = cut ? room : blank;
        lines.push_back(rest.substr(0, end));
        rest.erase(0, cut ? end : end + 1);
        while (!rest.empty() && rest.front() == U' ') rest.erase(0, 1);
    }
    return lines;
}

}  // namespace console::terminal
