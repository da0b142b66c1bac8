#pragma once
// Which way the terminal can show pixels, found out by asking it rather than guessing from TERM:
// the kitty graphics protocol answers a query image with OK, a sixel terminal lists 4 among its
// primary device attributes, and the cell size and sixel limits come from the window-size and
// XTSMGRAPHICS reports. Every terminal answers the device attributes, and answers in order, so
// their reply, sent last, says that nothing more will come.

#include <optional>
#include <string>
#include <string_view>

namespace console::terminal {

enum class GraphicsProtocol { Blocks, Sixel, Kitty };

struct TerminalGraphics {
    GraphicsProtocol protocol = GraphicsProtocol::Blocks;
    int cell_width = 0, cell_height = 0;            // pixels; 0 when the terminal didn't say
    int colour_registers = 0;                       // sixel; 0 when not reported
    int sixel_max_width = 0, sixel_max_height = 0;  // the largest sixel image; 0 when unknown
    bool operator==(const TerminalGraphics&) const = default;
};

// What the probe sends.
std::string_view GraphicsQuery();

// Reads the terminal's replies to GraphicsQuery out of its input, byte by byte as they come;
// anything else (keys typed meanwhile) is kept apart for the key decoder.
class GraphicsReplyReader {
public:
    void Feed(std::string_view bytes);
    // The device attributes came: every earlier reply is in.
    bool Complete() const { return complete_; }
    // The terminal's answers so far, the protocol chosen from them (kitty before sixel).
    TerminalGraphics Result() const;
    // The rest: keys, and a sequence cut short by the end of the wait.
    std::string OtherInput() const { return other_ + held_; }

private:
    void Reply(std::string_view sequence);
    void Csi(std::string_view params, char final_byte);
    std::string held_;  // an escape sequence still incomplete
    std::string other_;
    bool complete_ = false;
    bool kitty_ = false, sixel_ = false;
    TerminalGraphics found_;
};

// CAMPO_TERMINAL_GRAPHICS: "kitty", "sixel" or "blocks"; nothing for unset or anything else.
std::optional<GraphicsProtocol> GraphicsSetting(const char* value);
const char* GraphicsProtocolName(GraphicsProtocol protocol);

// Sends the query to `out_fd` and reads replies from `in_fd` (raw mode) until they are complete
// or `timeout_seconds` pass; a terminal that doesn't answer in time gets half blocks. Bytes that
// are no reply are appended to `other_input`.
TerminalGraphics ProbeGraphics(int in_fd, int out_fd, double timeout_seconds,
                               std::string& other_input);

}  // namespace console::terminal
