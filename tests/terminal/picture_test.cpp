// Pictures as pixels: what the kitty and sixel output decode back to, against the frame buffer
// seen through the colour table as the capture's PNG has it, and what a change costs.

#include <gtest/gtest.h>

#include <memory>

#include "console/backends/terminal/picture_writer.h"
#include "console/backends/terminal/sixel_picture.h"
#include "console/backends/terminal/terminal_colour.h"
#include "console/backends/terminal/view_copy.h"
#include "console/console.h"
#include "console/machine.h"
#include "tests/terminal/terminal_pixels.h"
#include "tests/terminal/view_drawing_backend.h"

namespace {

using namespace console::terminal;
using terminal_test::PixelTerminal;
using terminal_test::Rgb24;

struct Ended {};

constexpr int kRows = 30, kColumns = 80, kCellWidth = 6, kCellHeight = 13;

// Draws each presented view as pixels onto a scripted terminal and keeps the bytes.
class PictureBackend final : public terminal_test::ViewDrawingBackend {
public:
    explicit PictureBackend(GraphicsProtocol protocol)
        : ViewDrawingBackend("pictures", ""),
          writer_(TerminalGraphics{protocol, kCellWidth, kCellHeight, 1024, 0, 0}),
          terminal_(kRows, kColumns, kCellWidth, kCellHeight) {}

    const std::vector<std::string>& writes() const { return writes_; }
    const PixelTerminal& terminal() const { return terminal_; }
    PicturePlace place() const { return writer_.PlaceFor(kRows, kColumns); }

private:
    void Draw(const console::ScreenView& view) override {
        copy_.Absorb(view);
        std::string out;
        if (copy_.HasChanges()) writer_.Write(copy_.View(), place(), out);
        copy_.MarkShown();
        terminal_.Feed(out);
        writes_.push_back(std::move(out));
    }
    ViewCopy copy_;
    PictureWriter writer_;
    PixelTerminal terminal_;
    std::vector<std::string> writes_;
};

PictureBackend& Start(GraphicsProtocol protocol) {
    auto backend = std::make_unique<PictureBackend>(protocol);
    PictureBackend& shown = *backend;
    console::Machine& m = console::Machine::Get();
    m.exit_hook = [](console::ExitKind, int, const std::string&) { throw Ended{}; };
    m.StartWith(std::move(backend), "test");
    return shown;
}

// The screen as the capture's PNG shows it.
Rgb24 FrameAsCaptured() {
    const console::ScreenView view = console::Machine::Get().View();
    Rgb24 picture;
    picture.width = view.mode->width;
    picture.height = view.mode->height;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgb8 c = ToRgb8(view.ColourOf(view.PixelAt(x, y)));
            picture.rgb.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue);
        }
    return picture;
}

// Pixels of the place that differ from the frame scaled to it by more than sixel's rounding.
int ScaledMismatches(const Rgb24& canvas, const PicturePlace& place, const Rgb24& frame) {
    int wrong = 0;
    for (int y = 0; y < place.height; ++y)
        for (int x = 0; x < place.width; ++x) {
            const uint32_t want =
                frame.At(x * frame.width / place.width, y * frame.height / place.height);
            const uint32_t got =
                canvas.At(place.left * kCellWidth + x, place.top * kCellHeight + y);
            if (!terminal_test::Near(want, got, 2)) ++wrong;
        }
    return wrong;
}

// Every one of the 256 colours in stripes, and colours of the table changed from the default.
void DrawStripes() {
    SetScreenMode(13);
    for (int x = 0; x < 320; ++x) DrawLine(x, 0, x, 199, x * 256 / 320);
    for (int y = 0; y < 200; y += 3) DrawLine(0, y, 319, y, 255 - y);
    PortOut(0x3C8, 17);
    for (uint8_t component : {63, 10, 0, 1, 62, 33}) PortOut(0x3C9, component);
    Pause(0.1);
}

// One step of a fade: every entry a little darker.
void FadeStep() {
    for (int entry = 0; entry < 256; ++entry) {
        PortOut(0x3C7, uint8_t(entry));
        uint8_t rgb[3] = {PortIn(0x3C9), PortIn(0x3C9), PortIn(0x3C9)};
        PortOut(0x3C8, uint8_t(entry));
        for (uint8_t component : rgb) PortOut(0x3C9, component > 0 ? uint8_t(component - 1) : 0);
    }
    Pause(0.1);
}

TEST(TerminalPictures, KittyPicturesDecodeToTheFrameBufferPixelForPixel) {
    auto& shown = Start(GraphicsProtocol::Kitty);
    DrawStripes();
    FadeStep();
    const auto& commands = shown.terminal().kitty();
    ASSERT_GE(commands.size(), 2u);
    const terminal_test::KittyCommand& last = commands.back();
    EXPECT_EQ(last.keys.at("a"), "T");
    EXPECT_EQ(last.keys.at("f"), "100");
    // Placed over whole cells at 4:3, from the place's first cell.
    const PicturePlace place = shown.place();
    EXPECT_EQ(last.keys.at("c"), std::to_string(place.columns));
    EXPECT_EQ(last.keys.at("r"), std::to_string(place.rows));
    EXPECT_EQ(last.cursor_row, place.top);
    EXPECT_EQ(last.cursor_column, place.left);
    const Rgb24 sent = terminal_test::DecodePng(last.payload);
    const Rgb24 frame = FrameAsCaptured();
    ASSERT_EQ(sent.width, 320);
    ASSERT_EQ(sent.height, 200);
    EXPECT_TRUE(sent.rgb == frame.rgb);
    // The picture before the fade step had the colours before it.
    EXPECT_NE(terminal_test::DecodePng(commands[commands.size() - 2].payload).rgb, frame.rgb);
}

TEST(TerminalPictures, SixelsShowTheFrameBufferScaledToTheirCells) {
    auto& shown = Start(GraphicsProtocol::Sixel);
    DrawStripes();
    const PicturePlace place = shown.place();
    // 30 rows of 13 pixels, one kept free: 29 rows and 84 columns would be 4:3 but don't fit.
    EXPECT_EQ(place.rows, 27);
    EXPECT_EQ(place.columns, 78);
    EXPECT_EQ(ScaledMismatches(shown.terminal().canvas(), place, FrameAsCaptured()), 0);
    FadeStep();
    EXPECT_EQ(ScaledMismatches(shown.terminal().canvas(), place, FrameAsCaptured()), 0);
}

TEST(TerminalPictures, SixelsResendOnlyTheCellRowsThatChanged) {
    auto& shown = Start(GraphicsProtocol::Sixel);
    SetScreenMode(12);
    for (int x = 0; x < 640; ++x) DrawLine(x, 0, x, 479, x / 3 % 16);
    Pause(0.1);
    const size_t whole = shown.writes().back().size();
    Locate(28, 30);
    SetColor(14, 4);
    PrintText("Opcion no valida");
    Pause(0.1);
    const std::string& change = shown.writes().back();
    EXPECT_LT(change.size() * 8, whole) << change.size() << " of " << whole;
    EXPECT_EQ(change.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(ScaledMismatches(shown.terminal().canvas(), shown.place(), FrameAsCaptured()), 0);
    Pause(0.1);
    EXPECT_EQ(shown.writes().back(), "");  // nothing changed, nothing sent
}

TEST(TerminalPictures, ModeNineStaysTextAndSixelsNeedARegisterForEachColour) {
    const TerminalGraphics kitty{GraphicsProtocol::Kitty, 8, 16, 0, 0, 0};
    const TerminalGraphics few{GraphicsProtocol::Sixel, 8, 16, 16, 0, 0};
    const TerminalGraphics blocks{GraphicsProtocol::Blocks, 8, 16, 0, 0, 0};
    for (int mode : {9, 12, 13}) {
        const console::ModeInfo& info = console::ModeInfoFor(mode);
        SCOPED_TRACE(mode);
        EXPECT_EQ(PictureWriter(kitty).ShowsAsPixels(info), mode != 9);
        EXPECT_EQ(PictureWriter(few).ShowsAsPixels(info), mode == 12);
        EXPECT_FALSE(PictureWriter(blocks).ShowsAsPixels(info));
    }
}

TEST(TerminalPictures, PlacesTheLargestWholeCellBlockNearestFourToThree) {
    struct Case {
        int rows, columns;
        PlaceLimits limits;
        PicturePlace place;
    } cases[] = {
        // 8×16 cells: 30 rows are 480 pixels, 640 wide is 80 columns.
        {30, 80, {8, 16, 0, 0, false}, {0, 0, 30, 80, 640, 480}},
        {30, 100, {8, 16, 0, 0, false}, {0, 10, 30, 80, 640, 480}},
        // Too narrow for the height: rows follow the columns; the picture is centred.
        {50, 80, {8, 16, 0, 0, false}, {10, 0, 30, 80, 640, 480}},
        // The last row kept free for sixel's cursor.
        {30, 80, {8, 16, 0, 0, true}, {0, 1, 29, 77, 616, 464}},
        // The terminal's largest image bounds it.
        {30, 80, {8, 16, 400, 300, false}, {6, 16, 18, 48, 384, 288}},
        {1, 1, {8, 16, 0, 0, false}, {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "×" + std::to_string(c.rows));
        EXPECT_EQ(PlacePicture(c.rows, c.columns, c.limits), c.place);
    }
}

}  // namespace
