#pragma once
// The console layer: screen, drawing, keyboard and traps, clock, files and programs, as the
// programs of the suite rely on them. One program-wide console stands behind these free
// functions. Texts are CP850 bytes. Rows and columns count from 1, pixels from 0.
//
// A failure that no program catches (a file that can't be opened, a program that can't be
// started) ends the program with the layer's error report.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/keys.h"
#include "cp850/cp850.h"

// ---- Screen and text -------------------------------------------------------------------------

// 9: 640×350, 16 colours, 80×25 cells of 8×14. 12: 640×480, 16 colours, 80×30 cells of 8×16.
// 13: 320×200, 256 colours, 40×25 cells of 8×8. Clears and restores the default palette.
void SetScreenMode(int mode);
void SetColor(int foreground);  // the background stays
void SetColor(int foreground, int background);
void ClearScreen();
void Locate(int row, int column);
void PrintText(std::string_view text);
void PrintLine(std::string_view text = {});

// ---- Drawing ---------------------------------------------------------------------------------

enum class LineShape { Line, Box, FilledBox };
inline constexpr uint16_t kSolidStyle = 0xFFFF;

void PlotPoint(int x, int y);  // in the current colour; it becomes the graphics cursor
// The style word's bit 15 is the first pixel, bit 0 the sixteenth, and so on; a clear bit
// leaves the pixel. A colour beyond the mode's range takes its low bits.
void DrawLine(int x1, int y1, int x2, int y2, int colour, LineShape shape = LineShape::Line,
              uint16_t style = kSolidStyle);
// "r", "l", "u", "d", "e", "g" with pixel counts, separated by blanks or ";".
void DrawPath(std::string_view commands);

// ---- Keyboard and traps ----------------------------------------------------------------------

std::string PollKey();   // "" if no key waits; an extended key as NUL and its scan code
std::string WaitKey();   // one character; an extended key gives NUL now, its scan code next
std::string ReadLine();  // echoes at the cursor, returns the line on Enter
// The same with a template, as DOS's prompt keeps the last line: F1 or Right takes the
// template's next character, F3 all of the rest of it.
std::string ReadLine(std::string_view template_line);
// The prompt's line, edited as with DOSKEY loaded: Left, Right, Home and End move in it, what
// is typed overwrites until Ins switches to inserting, Del and Backspace delete, Esc clears it,
// Up and Down (PgUp, PgDn) bring back the lines of `history`, oldest first, and F1 and F3
// take from the last of them.
std::string ReadCommandLine(std::span<const std::string> history);

// A trap handler never returns to the interrupted step: the layer unwinds the program to its
// fixed point and runs the handler there.
using TrapHandler = void (*)();
void TrapKey(int function_key, TrapHandler handler);  // bound, not yet switched on
void EnableKeyTrap(int function_key);

void Pause(double seconds);  // ends early at a key, which stays pending; 0 waits for a key
void Beep();

// ---- Programs --------------------------------------------------------------------------------

// "" gives the interactive interpreter. Gives back the line's status as DOS's ERRORLEVEL would:
// 0 when it did its work, 1 after a failure it reported.
int RunCommand(std::string_view command_line);
[[noreturn]] void ChainProgram(std::string_view dos_path);
[[noreturn]] void EndProgram();

// ---- Texts and the clock ---------------------------------------------------------------------

std::string TodayText();  // "MM-DD-YYYY" from the DOS clock
std::string UpperCase(std::string_view text);
std::string NumberText(double number);  // leading blank unless negative

// ---- Files -----------------------------------------------------------------------------------

enum class FileMode {
    Lines,    // ReadField gives the next field
    Bytes,    // ReadBytes reads on from the last byte read
    Records,  // ReadRecord gives 2-byte little-endian records, numbered from 1
};
void OpenFile(std::string_view dos_path, FileMode mode, int channel);
std::string ReadField(int channel);  // up to a comma or the line end
void CloseAllFiles();

// ---- Beyond the programs' own needs: for decoders, dos/ and the editor ----------------------

// Opens like OpenFile but reports a missing or unreadable file by returning false.
[[nodiscard]] bool TryOpenFile(std::string_view dos_path, FileMode mode, int channel);
// Reads on from the channel's position; returns how many bytes were read (short at the end).
[[nodiscard]] size_t ReadBytes(int channel, std::span<uint8_t> out);
// The record's value, or false past the end of the file.
[[nodiscard]] bool ReadRecord(int channel, int64_t record_number, int16_t& value);
[[nodiscard]] int64_t FileLength(int channel);

// VGA I/O ports: DAC mask 3C6h, read index 3C7h, write index 3C8h, data 3C9h, status 3DAh.
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);
// The frame buffer of the current mode, a byte a pixel; call VideoMemoryWritten after storing.
std::span<uint8_t> VideoMemory();
void VideoMemoryWritten();

int TextRows();
int TextColumns();
int CursorRow();
int CursorColumn();
int ForegroundColor();
int BackgroundColor();
void ShowTextCursor(bool visible);  // the cursor stands at the current cell
bool TextCursorShown();
// Writes one cell without moving the cursor or scrolling.
void PutCell(int row, int column, uint8_t character, int foreground, int background);
uint8_t CellCharacter(int row, int column);
// Whether the screen is seen at all: in a window or a terminal, or in a capture. A headless run
// without a capture shows it nowhere.
bool ScreenIsSeen();
// EndProgram with another exit status than 0.
[[noreturn]] void EndProgramWithStatus(int exit_status);
KeyPress WaitKeyPress();  // one key with its modifiers, extended keys whole
bool PollKeyPress(KeyPress& key);
// Ctrl+C or Ctrl+Break asked to stop the command in progress; reading clears the request.
// A command asks at its safe points, and the keyboard is looked at there, so a break typed
// while the command works (never waiting for a key) is seen at once.
bool TakeBreakRequest();

// ---- The DOS clock: host time plus an offset that time and date set; the host clock is never
// changed. Chained programs keep the offset.
struct DosDateTime {
    int year = 1980, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};
DosDateTime DosNow();
void SetDosDate(int year, int month, int day);
void SetDosTime(int hour, int minute, int second, int hundredths = 0);
