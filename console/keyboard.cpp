// Keyboard operations. Trapped keys never reach these: the machine turns them into a pending
// trap, which fires at the start of the next console operation.

#include <algorithm>

#include "console/machine.h"

using console::EnterOperation;
using console::Machine;

namespace {

std::string KeyText(KeyPress key) {
    return key.IsExtended() ? std::string{'\0', char(key.scan)} : std::string(1, char(key.code));
}

bool ValidFunctionKey(int n) { return n >= 1 && n <= 12; }

// Moves the text cursor back onto the cell of the character typed last.
void StepBack(console::Screen& screen) {
    int columns = screen.Mode().columns;
    if (screen.column > columns) {
        screen.column = columns;
    } else if (screen.column > 1) {
        --screen.column;
    } else if (screen.row > 1) {
        --screen.row;
        screen.column = columns;
    }
}

}  // namespace

std::string PollKey() {
    Machine& m = EnterOperation();
    if (m.pending_scan >= 0) {
        char scan = char(m.pending_scan);
        m.pending_scan = -1;
        return std::string(1, scan);
    }
    KeyPress key;
    return m.PollForKey(key) ? KeyText(key) : std::string();
}

std::string WaitKey() {
    Machine& m = EnterOperation();
    if (m.pending_scan >= 0) {
        char scan = char(m.pending_scan);
        m.pending_scan = -1;
        return std::string(1, scan);
    }
    KeyPress key = m.WaitForKey();
    if (key.IsExtended()) {
        m.pending_scan = key.scan;
        return std::string(1, '\0');
    }
    return std::string(1, char(key.code));
}

KeyPress WaitKeyPress() { return EnterOperation().WaitForKey(); }

bool PollKeyPress(KeyPress& key) { return EnterOperation().PollForKey(key); }

std::string ReadLine() { return ReadLine(std::string_view{}); }

std::string ReadLine(std::string_view template_line) {
    constexpr size_t kMaxLength = 255;
    Machine& m = EnterOperation();
    console::Screen& screen = m.screen;
    std::string line;
    // The cursor shows while the line is typed, and then is as the program had it.
    const bool cursor_was_visible = screen.cursor_visible;
    screen.cursor_visible = true;
    for (bool first = true;; first = false) {
        KeyPress key = m.WaitForKey(first);
        if (key.code == keys::kCtrlC && m.in_command > 0) {
            // Ctrl+C at a command's prompt drops the line, as DOS does; the command sees the
            // break request and stops.
            m.break_requested = true;
            screen.Print("^C");
            line.clear();
            break;
        }
        if (key.IsExtended()) {
            // What is typed replaces the template character for character, so the template
            // goes on at the line's length.
            size_t from = std::min(line.size(), template_line.size());
            size_t left = template_line.size() - from;
            bool one = key.scan == keys::kF1 || key.scan == keys::kRight;
            size_t count = key.scan == keys::kF3 ? left : one ? std::min<size_t>(1, left) : 0;
            count = std::min(count, kMaxLength - std::min(kMaxLength, line.size()));
            if (count == 0) continue;
            line.append(template_line.substr(from, count));
            screen.Print(std::string_view(line).substr(line.size() - count));
            continue;
        }
        if (key.code == keys::kEnter) break;
        if (key.code == keys::kBackspace) {
            if (line.empty()) continue;
            line.pop_back();
            StepBack(screen);
            screen.PutCell(screen.row, screen.column, ' ', screen.foreground, screen.background);
            continue;
        }
        if (key.code < 32 || line.size() >= kMaxLength) continue;
        line += char(key.code);
        screen.Print(std::string_view(&line.back(), 1));
    }
    screen.cursor_visible = cursor_was_visible;
    screen.NewLine();
    return line;
}

void TrapKey(int function_key, TrapHandler handler) {
    Machine& m = EnterOperation();
    if (!ValidFunctionKey(function_key))
        m.Fail("Tecla de función no válida: F"_cp850.data() + std::to_string(function_key));
    m.traps[function_key] = {handler, false};
}

void EnableKeyTrap(int function_key) {
    Machine& m = EnterOperation();
    if (!ValidFunctionKey(function_key))
        m.Fail("Tecla de función no válida: F"_cp850.data() + std::to_string(function_key));
    m.traps[function_key].enabled = true;
}

void Pause(double seconds) { EnterOperation().PauseFor(seconds); }

void Beep() {
    Machine& m = EnterOperation();
    m.capture().Event("BEEP");
    m.backend().Beep();
}

bool TakeBreakRequest() {
    Machine& m = Machine::Get();
    bool requested = m.break_requested;
    m.break_requested = false;
    return requested;
}
