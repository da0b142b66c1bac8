#include "console/backends/terminal/graphics_probe.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <vector>

namespace console::terminal {

namespace {

constexpr char kEsc = '\x1b';
// Kitty's query: a 1×1 RGB image that is only checked, never stored (a=q), id 31.
constexpr std::string_view kKittyQuery = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
constexpr std::string_view kQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics
    "\x1b[16t"                                    // cell size in pixels
    "\x1b[?1;1;0S"                                // sixel colour registers
    "\x1b[?2;1;0S"                                // largest sixel image
    "\x1b[c";                                     // device attributes, answered last
static_assert(kQuery.starts_with(kKittyQuery));

std::vector<int> Numbers(std::string_view params) {
    std::vector<int> numbers;
    for (size_t start = 0; start <= params.size();) {
        size_t end = params.find(';', start);
        if (end == std::string_view::npos) end = params.size();
        int value = -1;
        auto [ptr, error] = std::from_chars(params.data() + start, params.data() + end, value);
        numbers.push_back(error == std::errc{} && ptr == params.data() + end ? value : -1);
        start = end + 1;
    }
    return numbers;
}

bool Plausible(int pixels) { return pixels > 0 && pixels <= 10000; }

}  // namespace

std::string_view GraphicsQuery() { return kQuery; }

void GraphicsReplyReader::Feed(std::string_view bytes) {
    held_ += bytes;
    size_t pos = 0;
    while (pos < held_.size()) {
        if (held_[pos] != kEsc) {
            other_ += held_[pos++];
            continue;
        }
        if (pos + 1 >= held_.size()) break;  // the rest comes later
        const char kind = held_[pos + 1];
        if (kind == '_' || kind == 'P' || kind == ']') {
            // A string up to ST (or BEL, for OSC): kitty's answer among them.
            size_t end = held_.find("\x1b\\", pos + 2);
            size_t bel = kind == ']' ? held_.find('\a', pos + 2) : std::string::npos;
            if (end == std::string::npos && bel == std::string::npos) break;
            size_t stop = std::min(end == std::string::npos ? held_.size() : end + 2,
                                   bel == std::string::npos ? held_.size() : bel + 1);
            if (kind == '_') Reply(std::string_view(held_).substr(pos + 2, stop - pos - 4));
            pos = stop;
            continue;
        }
        if (kind == '[') {
            size_t end = pos + 2;
            while (end < held_.size() && uint8_t(held_[end]) >= 0x20 && uint8_t(held_[end]) <= 0x3F)
                ++end;
            if (end == held_.size()) break;
            const std::string_view params = std::string_view(held_).substr(pos + 2, end - pos - 2);
            const char final_byte = held_[end];
            const bool report =
                (params.starts_with('?') && (final_byte == 'c' || final_byte == 'S')) ||
                (final_byte == 't' && params.starts_with("6;"));
            if (report) {
                Csi(params, final_byte);
            } else {
                other_.append(held_, pos, end + 1 - pos);  // a key, for the decoder
            }
            pos = end + 1;
            continue;
        }
        other_ += held_[pos++];
    }
    held_.erase(0, pos);
}

void GraphicsReplyReader::Reply(std::string_view apc) {
    // "Gi=31;OK" when the terminal can show the image; an error text when it can't.
    if (apc.starts_with('G') && apc.find("i=31") != std::string_view::npos && apc.ends_with(";OK"))
        kitty_ = true;
}

void GraphicsReplyReader::Csi(std::string_view params, char final_byte) {
    if (final_byte == 'c') {
        for (int attribute : Numbers(params.substr(1)))
            if (attribute == 4) sixel_ = true;
        complete_ = true;
    } else if (final_byte == 't') {
        std::vector<int> n = Numbers(params);  // 6 ; height ; width
        if (n.size() == 3 && Plausible(n[1]) && Plausible(n[2])) {
            found_.cell_height = n[1];
            found_.cell_width = n[2];
        }
    } else {
        std::vector<int> n = Numbers(params.substr(1));  // item ; status ; values
        if (n.size() >= 3 && n[1] == 0) {
            if (n[0] == 1 && n[2] > 0) found_.colour_registers = std::min(n[2], 4096);
            if (n[0] == 2 && n.size() == 4 && Plausible(n[2]) && Plausible(n[3])) {
                found_.sixel_max_width = n[2];
                found_.sixel_max_height = n[3];
            }
        }
    }
}

TerminalGraphics GraphicsReplyReader::Result() const {
    TerminalGraphics result = found_;
    result.protocol = kitty_   ? GraphicsProtocol::Kitty
                      : sixel_ ? GraphicsProtocol::Sixel
                               : GraphicsProtocol::Blocks;
    return result;
}

std::optional<GraphicsProtocol> GraphicsSetting(const char* value) {
    if (value == nullptr) return std::nullopt;
    const std::string_view text = value;
    if (text == "kitty") return GraphicsProtocol::Kitty;
    if (text == "sixel") return GraphicsProtocol::Sixel;
    if (text == "blocks") return GraphicsProtocol::Blocks;
    return std::nullopt;
}

const char* GraphicsProtocolName(GraphicsProtocol protocol) {
    switch (protocol) {
        case GraphicsProtocol::Kitty:
            return "kitty";
        case GraphicsProtocol::Sixel:
            return "sixel";
        case GraphicsProtocol::Blocks:
            break;
    }
    return "blocks";
}

TerminalGraphics ProbeGraphics(int in_fd, int out_fd, double timeout_seconds,
                               std::string& other_input) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeout_seconds);
    GraphicsReplyReader reader;
    for (std::string_view rest = kQuery; !rest.empty();) {
        ssize_t n = write(out_fd, rest.data(), rest.size());
        if (n > 0) {
            rest.remove_prefix(size_t(n));
        } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
            return {};
        }
    }
    while (!reader.Complete()) {
        const double left = std::chrono::duration<double>(deadline - Clock::now()).count();
        if (left <= 0) break;
        pollfd fd{in_fd, POLLIN, 0};
        const int ready = poll(&fd, 1, int(std::ceil(left * 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0 || !(fd.revents & POLLIN)) break;
        char buffer[512];
        const ssize_t n = read(in_fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        reader.Feed({buffer, size_t(n)});
    }
    other_input += reader.OtherInput();
    // Without the device attributes, the answers may be cut short: trust none of them.
    if (!reader.Complete()) return {};
    return reader.Result();
}

}  // namespace console::terminal
