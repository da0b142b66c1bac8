#include "console/backends/terminal/handover_text.h"

#include <charconv>
#include <vector>

namespace console::terminal {

namespace {

constexpr std::string_view kVersion = "2";
constexpr size_t kMaxField = 16384;

std::string Hex(std::string_view bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string out = bytes.empty() ? "-" : "";
    for (unsigned char b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

bool Unhex(std::string_view hex, std::string& out) {
    out.clear();
    if (hex == "-") return true;
    if (hex.size() % 2 != 0 || hex.size() > 2 * kMaxField) return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc{} || end != hex.data() + i + 2) return false;
        out += char(value);
    }
    return true;
}

// Every piece between separators, empty ones included, so a field count checks the shape.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

bool Number(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size() && value >= 0 && value <= 10000;
}

// "-" when the terminal wasn't asked; else protocol,cell width,cell height,colour registers,
// largest sixel width,height.
std::string FormatGraphics(const std::optional<TerminalGraphics>& graphics) {
    if (!graphics) return "-";
    const TerminalGraphics& g = *graphics;
    std::string text = GraphicsProtocolName(g.protocol);
    for (int value :
         {g.cell_width, g.cell_height, g.colour_registers, g.sixel_max_width, g.sixel_max_height})
        text += ',' + std::to_string(value);
    return text;
}

bool ParseGraphics(std::string_view text, std::optional<TerminalGraphics>& graphics) {
    graphics.reset();
    if (text == "-") return true;
    const std::vector<std::string_view> parts = SplitAt(text, ',');
    TerminalGraphics g;
    const std::optional<GraphicsProtocol> protocol =
        parts.empty() ? std::nullopt : GraphicsSetting(std::string(parts[0]).c_str());
    if (parts.size() != 6 || !protocol) return false;
    g.protocol = *protocol;
    int* values[] = {&g.cell_width, &g.cell_height, &g.colour_registers, &g.sixel_max_width,
                     &g.sixel_max_height};
    for (size_t i = 0; i < 5; ++i)
        if (!Number(parts[i + 1], *values[i])) return false;
    graphics = g;
    return true;
}

}  // namespace

std::string FormatHandover(const HandoverText& text) {
    const Handover& h = text.handover;
    return std::string(kVersion) + ' ' + std::to_string(h.mode) + ' ' + std::to_string(h.rows) +
           ' ' + std::to_string(h.columns) + ' ' + Hex(text.terminal_modes) + ' ' +
           Hex(h.pending_input) + ' ' + Hex(h.error_text) + ' ' + FormatGraphics(h.graphics);
}

HandoverText ParseHandover(std::string_view text) {
    const std::vector<std::string_view> fields = SplitAt(text, ' ');
    HandoverText parsed;
    if (fields.size() != 8 || fields[0] != kVersion) return parsed;
    Handover& h = parsed.handover;
    if (!Number(fields[1], h.mode) || !Number(fields[2], h.rows) || !Number(fields[3], h.columns))
        return parsed;
    // Mode 0 is a screen not yet drawn; anything else must be a screen mode of the layer.
    if (h.mode != 0 && h.mode != 9 && h.mode != 12 && h.mode != 13) return parsed;
    if (!Unhex(fields[4], parsed.terminal_modes) || !Unhex(fields[5], h.pending_input) ||
        !Unhex(fields[6], h.error_text) || !ParseGraphics(fields[7], h.graphics))
        return parsed;
    parsed.valid = true;
    return parsed;
}

}  // namespace console::terminal
