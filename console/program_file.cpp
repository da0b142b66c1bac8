#include "console/program_file.h"

namespace console {

std::string ProgramFileContents(std::string_view program_name) {
    return std::string(kProgramFileMagic) + std::string(program_name) + "\r\n";
}

std::optional<std::string> ProgramNameFromFile(std::span<const uint8_t> contents) {
    std::string_view text(reinterpret_cast<const char*>(contents.data()), contents.size());
    if (text.substr(0, kProgramFileMagic.size()) != kProgramFileMagic) return std::nullopt;
    text.remove_prefix(kProgramFileMagic.size());
    std::string name;
    for (char c : text) {
        if (c == '\r' || c == '\n') break;
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '_';
        if (!plain || name.size() >= 64) return std::nullopt;  // never a path: no "/" or ".."
        name += c;
    }
    if (name.empty()) return std::nullopt;
    return name;
}

}  // namespace console
