#pragma once
// The small protocol between the console core and the place where the screen is shown and keys
// come from. The core hands a backend its view of the screen (mode, cells, pixels, colour table,
// cursor) and what changed since the last present; keys come back through a KeySink. Each
// backend lives in a folder of its own under console/backends/, and the choice among them
// (console/backends/backend_table.cpp) sits above them all.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>

#include "console/keys.h"

namespace console {

struct ModeInfo {
    int mode = 9;
    int width = 640, height = 350;         // pixels
    int rows = 25, columns = 80;           // text cells
    int cell_width = 8, cell_height = 14;  // pixels a cell
    int colours = 16;                      // 16 or 256
};

const ModeInfo& ModeInfoFor(int mode);  // 9, 12 or 13

struct Cell {
    uint8_t character = ' ';
    uint8_t foreground = 7;
    uint8_t background = 0;
    bool has_text = false;  // printed since the last clear, and no pixel of it drawn over since
};

struct Rgb6 {
    uint8_t red = 0, green = 0, blue = 0;  // 0 to 63
    bool operator==(const Rgb6&) const = default;
};

// Everything a backend may show. Spans stay valid until the next call into the core.
struct ScreenView {
    const ModeInfo* mode = nullptr;
    std::span<const uint8_t> pixels;  // width × height colour numbers (0–15 in 16-colour modes)
    std::span<const Cell> cells;      // rows × columns
    std::span<const Rgb6> dac;        // 256 entries
    std::span<const uint8_t> palette_registers;  // 16 entries: colour → DAC entry (16-colour modes)
    bool default_palette = true;                 // the colour table is the mode's default
    bool cursor_visible = false;
    int cursor_row = 1, cursor_column = 1;
    // What changed since the previous Present: cells whose pixels or text changed, and whether
    // the mode or the colour table changed (each of which changes every cell's look).
    std::span<const uint8_t> changed_cells;  // rows × columns, non-zero where changed
    bool mode_changed = false;
    bool dac_changed = false;

    const Cell& CellAt(int row, int column) const {  // from 1
        return cells[size_t(row - 1) * mode->columns + (column - 1)];
    }
    uint8_t PixelAt(int x, int y) const { return pixels[size_t(y) * mode->width + x]; }
    // The colour a pixel value shows, through the palette registers and the DAC.
    Rgb6 ColourOf(uint8_t pixel) const {
        return mode->colours == 16 ? dac[palette_registers[pixel & 15]] : dac[pixel];
    }
};

class KeySink {
public:
    virtual ~KeySink() = default;
    virtual void Press(KeyPress key) = 0;  // the core queues it or fires its trap
    virtual void RequestBreak() = 0;       // Ctrl+C or Ctrl+Break
    virtual void RequestQuit() = 0;        // the window was closed, the terminal hung up
};

enum class WaitKind {
    Poll,   // a poll that found the buffer empty
    Key,    // a key wait or a typed line: only a key ends it
    Pause,  // a pause of n seconds: the deadline ends it too
    // A look at the keyboard while a DOS command runs: takes the keys that have come and
    // returns at once, whatever the deadline, and never ends the script. Headless, only a
    // Ctrl+C of the script whose time has come is pressed; any other key waits for the next
    // poll or wait, as the key script says.
    Glance,
};

enum class WaitOutcome { Input, Timeout, ScriptEnded };

enum class LeaveKind {
    Exit,   // the program ends: give the terminal back as it was
    Chain,  // another program of the suite takes over the screen at once
};

inline constexpr double kNoDeadline = std::numeric_limits<double>::infinity();
inline constexpr double kFrameSeconds = 1.0 / 70.0;  // the VGA display refresh

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string Name() const = 0;
    // A person is looking: the error report then waits for a key before the program ends.
    virtual bool HasPerson() const = 0;
    // Seconds since the program started, on this backend's clock (virtual when headless).
    virtual double Now() = 0;
    // Shows what changed. A backend may defer drawing to its own refresh rate, but the last
    // view handed over before a wait must be on the screen while the wait lasts.
    virtual void Present(const ScreenView& view) = 0;
    // Blocks until a key arrives (handed to the sink) or the clock reaches the deadline.
    // Returns Input after one or more keys, Timeout at the deadline, ScriptEnded when no key
    // can ever come (headless only).
    virtual WaitOutcome WaitForInput(double deadline, WaitKind kind, KeySink& sink) = 0;
    // Waits for the display's next refresh, taking keys meanwhile.
    virtual void WaitForNextFrame(const ScreenView& view, KeySink& sink) = 0;
    virtual void Beep() = 0;
    virtual void Leave(LeaveKind kind) = 0;
};

}  // namespace console
