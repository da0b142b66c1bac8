// The bitmap fonts on the console: a font file open for 2-byte records on a channel, each column
// word drawn as a styled vertical line of 16 pixels.

#include "presentation/font_text.h"

#include <array>

#include "console/console.h"
#include "presentation/bitmap_font.h"

namespace {

constexpr int kBandRows = 16;

// Which channels OpenFont found a file for. A channel whose file was missing draws nothing.
std::array<bool, 256> font_present{};

bool IsChannelNumber(int channel) { return channel >= 0 && channel < int(font_present.size()); }

class ChannelFontWords final : public FontWords {
public:
    explicit ChannelFontWords(int channel) : channel_(channel) {}
    bool ReadWord(int64_t word_number, int16_t& value) override {
        return ReadRecord(channel_, word_number, value);
    }

private:
    int channel_;
};

class ConsoleColumnPainter final : public ColumnPainter {
public:
    void PaintColumn(int x, int y_top, int colour, uint16_t pattern) override {
        DrawLine(x, y_top, x, y_top + kBandRows - 1, colour, LineShape::Line, pattern);
    }
};

}  // namespace

void OpenFont(std::string_view dos_path, int channel) {
    bool opened = TryOpenFile(dos_path, FileMode::Records, channel);
    if (IsChannelNumber(channel)) font_present[channel] = opened;
}

void DrawFontText(std::string_view text, int x, int y, int colour, int channel) {
    if (!IsChannelNumber(channel) || !font_present[channel]) return;
    ChannelFontWords font(channel);
    ConsoleColumnPainter painter;
    DrawBitmapText(font, painter, text, x, y, colour);
}
