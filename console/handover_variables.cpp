#include "console/handover_variables.h"

#include <algorithm>

namespace console {

namespace {

constexpr size_t kMostKeys = 4096;
constexpr size_t kLongestDirectory = 4096;  // bytes of one current directory
constexpr uint8_t kAllModifiers = keys::kShift | keys::kCtrl | keys::kAlt;

constexpr char kDigits[] = "0123456789abcdef";

void AppendHex(std::string& out, uint8_t byte) {
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;  // upper case is never written, so never read either
}

std::optional<uint8_t> HexByte(std::string_view text, size_t at) {
    int high = HexDigit(text[at]), low = HexDigit(text[at + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    return uint8_t(high * 16 + low);
}

bool IsDriveLetter(char c) { return c >= 'A' && c <= 'Z'; }

// "5c4f42524153" → {"OBRAS"}: a path from the root, "\" alone for none.
std::optional<std::vector<std::string>> ParseDirectory(std::string_view hex) {
    if (hex.empty() || hex.size() % 2 != 0 || hex.size() > 2 * kLongestDirectory)
        return std::nullopt;
    std::string path;
    for (size_t i = 0; i < hex.size(); i += 2) {
        auto byte = HexByte(hex, i);
        if (!byte || *byte < 32 || *byte == '/') return std::nullopt;
        path += char(*byte);
    }
    if (path.front() != '\\') return std::nullopt;
    std::vector<std::string> components;
    for (size_t start = 1; start < path.size();) {
        size_t end = std::min(path.find('\\', start), path.size());
        std::string component = path.substr(start, end - start);
        if (component.empty() || component == "." || component == "..") return std::nullopt;
        if (end + 1 == path.size()) return std::nullopt;  // a trailing "\"
        components.push_back(std::move(component));
        start = end + 1;
    }
    return components;
}

}  // namespace

std::string FormatTypeAhead(const std::deque<KeyPress>& keys) {
    std::string text;
    for (const KeyPress& key : keys) {
        AppendHex(text, key.code);
        AppendHex(text, key.scan);
        AppendHex(text, key.modifiers);
    }
    return text;
}

std::optional<std::deque<KeyPress>> ParseTypeAhead(std::string_view text) {
    if (text.size() % 6 != 0 || text.size() / 6 > kMostKeys) return std::nullopt;
    std::deque<KeyPress> keys;
    for (size_t i = 0; i < text.size(); i += 6) {
        auto code = HexByte(text, i), scan = HexByte(text, i + 2), mods = HexByte(text, i + 4);
        if (!code || !scan || !mods || (*mods & ~kAllModifiers) != 0) return std::nullopt;
        // A key is a character or an extended key, never both.
        if (*code != 0 && *scan != 0) return std::nullopt;
        keys.push_back({*code, *scan, *mods});
    }
    return keys;
}

std::string FormatCurrentDirectories(const CurrentDirectories& current) {
    std::string text(1, current.current_drive);
    for (const drives::DosLocation& location : current.directories) {
        text += ' ';
        text += location.drive;
        text += ':';
        std::string path;
        for (const std::string& component : location.components) {
            path += '\\';
            path += component;
        }
        if (path.empty()) path += '\\';
        for (char c : path) AppendHex(text, uint8_t(c));
    }
    return text;
}

std::optional<CurrentDirectories> ParseCurrentDirectories(std::string_view text) {
    CurrentDirectories current;
    if (text.size() < 1 || !IsDriveLetter(text[0])) return std::nullopt;
    current.current_drive = text[0];
    text.remove_prefix(1);
    while (!text.empty()) {
        if (text.size() < 4 || text[0] != ' ' || !IsDriveLetter(text[1]) || text[2] != ':')
            return std::nullopt;
        const char drive = text[1];
        text.remove_prefix(3);
        const size_t end = std::min(text.find(' '), text.size());
        auto components = ParseDirectory(text.substr(0, end));
        if (!components) return std::nullopt;
        for (const drives::DosLocation& seen : current.directories)
            if (seen.drive == drive) return std::nullopt;  // one directory a drive
        current.directories.push_back({drive, std::move(*components)});
        text.remove_prefix(end);
    }
    return current;
}

}  // namespace console
