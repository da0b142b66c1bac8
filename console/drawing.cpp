// Pixel drawing: points, styled lines and boxes, and the turtle paths of DRAW.

#include <cctype>
#include <cstdlib>

#include "console/machine.h"

using console::EnterOperation;
using console::Machine;

namespace {

// A line from (x1, y1) to (x2, y2), one pixel per step of the longer axis. The style word is
// consumed from bit 15 down, one bit a pixel, starting again after 16 pixels.
void StyledLine(console::Screen& screen, int x1, int y1, int x2, int y2, uint8_t colour,
                uint16_t style, int& style_bit) {
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        if (style & (1u << style_bit)) screen.SetPixel(x1, y1, colour);
        style_bit = style_bit == 0 ? 15 : style_bit - 1;
        if (x1 == x2 && y1 == y2) break;
        int doubled = 2 * error;
        if (doubled >= dy) {
            error += dy;
            x1 += sx;
        }
        if (doubled <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

}  // namespace

void PlotPoint(int x, int y) {
    Machine& m = EnterOperation();
    m.screen.SetPixel(x, y, m.screen.ReduceColour(m.screen.foreground));
    m.screen.graphics_x = x;
    m.screen.graphics_y = y;
}

void DrawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape, uint16_t style) {
    Machine& m = EnterOperation();
    console::Screen& screen = m.screen;
    uint8_t c = screen.ReduceColour(colour);
    int bit = 15;
    switch (shape) {
        case LineShape::Line:
            StyledLine(screen, x1, y1, x2, y2, c, style, bit);
            break;
        case LineShape::Box:
            StyledLine(screen, x1, y1, x2, y1, c, style, bit);
            StyledLine(screen, x2, y1, x2, y2, c, style, bit);
            StyledLine(screen, x2, y2, x1, y2, c, style, bit);
            StyledLine(screen, x1, y2, x1, y1, c, style, bit);
            break;
        case LineShape::FilledBox: {
            const console::ModeInfo& mode = screen.Mode();
            int left = std::max(std::min(x1, x2), 0),
                right = std::min(std::max(x1, x2), mode.width - 1);
            int top = std::max(std::min(y1, y2), 0),
                bottom = std::min(std::max(y1, y2), mode.height - 1);
            for (int y = top; y <= bottom; ++y)
                for (int x = left; x <= right; ++x) screen.SetPixel(x, y, c);
            break;
        }
    }
    screen.graphics_x = x2;
    screen.graphics_y = y2;
}

void DrawPath(std::string_view commands) {
    Machine& m = EnterOperation();
    console::Screen& screen = m.screen;
    uint8_t colour = screen.ReduceColour(screen.foreground);
    size_t pos = 0;
    while (pos < commands.size()) {
        char command = char(std::tolower(uint8_t(commands[pos++])));
        int dx = 0, dy = 0;
        switch (command) {
            case 'r':
                dx = 1;
                break;
            case 'l':
                dx = -1;
                break;
            case 'u':
                dy = -1;
                break;
            case 'd':
                dy = 1;
                break;
            case 'e':
                dx = 1, dy = -1;
                break;
            case 'f':
                dx = 1, dy = 1;
                break;
            case 'g':
                dx = -1, dy = 1;
                break;
            case 'h':
                dx = -1, dy = -1;
                break;
            default:
                continue;  // blanks, ";" and anything unknown separate commands
        }
        long count = 0;
        bool has_digits = false;
        while (pos < commands.size() && std::isdigit(uint8_t(commands[pos]))) {
            count = std::min(count * 10 + (commands[pos++] - '0'), 100000L);
            has_digits = true;
        }
        if (!has_digits) count = 1;
        int x2 = screen.graphics_x + dx * int(count), y2 = screen.graphics_y + dy * int(count);
        int bit = 15;
        StyledLine(screen, screen.graphics_x, screen.graphics_y, x2, y2, colour, kSolidStyle, bit);
        screen.graphics_x = x2;
        screen.graphics_y = y2;
    }
}
