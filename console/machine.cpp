#include "console/machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/clock.h"

namespace console {

namespace {

// Keys typed ahead stay in the keyboard buffer when one program of the suite starts the next,
// as the BIOS buffer does on DOS: they are handed on through the environment.
constexpr const char* kTypeAheadVariable = "CAMPO_TYPE_AHEAD";

std::string EncodeTypeAhead(const std::deque<KeyPress>& keys) {
    std::string text;
    char item[16];
    for (const KeyPress& key : keys) {
        std::snprintf(item, sizeof item, "%02x%02x%02x", key.code, key.scan, key.modifiers);
        text += item;
    }
    return text;
}

std::deque<KeyPress> DecodeTypeAhead(const char* text) {
    std::deque<KeyPress> keys;
    unsigned code, scan, modifiers;
    for (; text && std::sscanf(text, "%2x%2x%2x", &code, &scan, &modifiers) == 3 &&
           std::strlen(text) >= 6;
         text += 6)
        keys.push_back({uint8_t(code), uint8_t(scan), uint8_t(modifiers)});
    return keys;
}

}  // namespace

Machine& Machine::Get() {
    static Machine machine;
    return machine;
}

Machine& EnterOperation() {
    Machine& machine = Machine::Get();
    machine.Boundary();
    return machine;
}

void Machine::Start(std::unique_ptr<Backend> backend, const std::string& name) {
    const char* capture = std::getenv("CAMPO_CAPTURE");
    StartWith(std::move(backend), name, capture ? capture : "");
}

void Machine::StartWith(std::unique_ptr<Backend> backend, const std::string& name,
                        const std::string& capture_dir) {
    backend_ = std::move(backend);
    program_name = name;
    queue = DecodeTypeAhead(std::getenv(kTypeAheadVariable));
    unsetenv(kTypeAheadVariable);
    pending_scan = -1;
    traps = {};
    pending_trap = nullptr;
    in_command = 0;
    break_requested = quit_requested = false;
    channels.clear();
    screen.SetMode(9);
    dac.SetDefaults(9);
    clock_base = InitialClockBase();
    capture_.Close();
    if (!capture_dir.empty()) capture_.Open(capture_dir, name);
    capture_.Event("START");
}

void Machine::Boundary() {
    if (quit_requested) Exit(ExitKind::End, 0);
    if (pending_trap && in_command == 0) {
        TrapHandler handler = pending_trap;
        pending_trap = nullptr;
        pending_scan = -1;  // the key that ended the wait is dropped whole, scan code included
        throw KeyTrapFired{handler};
    }
}

ScreenView Machine::View() {
    ScreenView view;
    view.mode = &screen.Mode();
    view.pixels = screen.Pixels();
    view.cells = screen.Cells();
    view.dac = dac.entries;
    view.palette_registers = dac.palette_registers;
    view.default_palette = dac.IsDefault();
    view.cursor_visible = screen.cursor_visible;
    view.cursor_row = screen.row;
    view.cursor_column = std::min(screen.column, screen.Mode().columns);
    view.changed_cells = screen.changed_cells;
    view.mode_changed = screen.mode_changed;
    view.dac_changed = dac.changed;
    return view;
}

void Machine::Present() {
    backend_->Present(View());
    screen.ClearChanges();
    dac.changed = false;
}

void Machine::WaitForInput(double deadline, WaitKind kind) {
    WaitOutcome outcome = backend_->WaitForInput(deadline, kind, *this);
    if (quit_requested) Exit(ExitKind::End, 0);
    if (outcome == WaitOutcome::ScriptEnded) Exit(ExitKind::ScriptEnded, 3);
}

KeyPress Machine::WaitForKey(bool starts_wait) {
    // Ctrl+C during a command ends a key wait as the key Ctrl+C, whether or not the backend
    // also typed it, so the command can stop at once.
    auto break_pending = [this] { return in_command > 0 && break_requested; };
    if (queue.empty()) {
        if (starts_wait) capture_.Snapshot(View(), screen.generation + dac.generation);
        Present();
        while (queue.empty() && !break_pending()) WaitForInput(kNoDeadline, WaitKind::Key);
        if (queue.empty()) return KeyPress::Character(keys::kCtrlC);
    }
    KeyPress key = queue.front();
    queue.pop_front();
    return key;
}

bool Machine::PollForKey(KeyPress& key) {
    if (queue.empty()) {
        Present();
        // A key ends the poll's wait at once, so a run of empty polls may wait longer each time
        // where a person is looking: an idle menu then wakes a few times a second, not 70.
        // Headless runs keep one frame a poll, so that virtual time stays exact.
        const uint64_t generation = screen.generation + dac.generation;
        idle_polls_ = generation == idle_generation_ ? idle_polls_ + 1 : 0;
        idle_generation_ = generation;
        double wait = kFrameSeconds;
        if (backend_->HasPerson())
            wait = std::min(kFrameSeconds * double(1 << std::min(idle_polls_, 4)), 0.1);
        WaitForInput(backend_->Now() + wait, WaitKind::Poll);
        if (queue.empty()) {
            capture_.Snapshot(View(), generation);
            return false;
        }
    }
    idle_polls_ = 0;
    key = queue.front();
    queue.pop_front();
    return true;
}

void Machine::PauseFor(double seconds) {
    if (!queue.empty()) return;
    capture_.Snapshot(View(), screen.generation + dac.generation);
    Present();
    if (seconds <= 0) {
        while (queue.empty()) WaitForInput(kNoDeadline, WaitKind::Key);
        return;
    }
    const double deadline = backend_->Now() + seconds;
    while (queue.empty() && backend_->Now() < deadline) WaitForInput(deadline, WaitKind::Pause);
}

void Machine::WaitFrame() {
    backend_->WaitForNextFrame(View(), *this);
    screen.ClearChanges();
    dac.changed = false;
    if (quit_requested) Exit(ExitKind::End, 0);
}

void Machine::Press(KeyPress key) {
    if (key.IsExtended() && key.modifiers == 0) {
        for (int n = 1; n <= 12; ++n) {
            if (key.scan != keys::FunctionKeyScan(n)) continue;
            const Trap& trap = traps[n];
            if (trap.handler && trap.enabled && in_command == 0) {
                if (!pending_trap) pending_trap = trap.handler;  // nothing builds up
                return;
            }
        }
    }
    queue.push_back(key);
}

void Machine::RequestBreak() {
    if (in_command > 0) {
        break_requested = true;
    } else {
        quit_requested = true;
    }
}

void Machine::RequestQuit() { quit_requested = true; }

void Machine::Exit(ExitKind kind, int status, const std::string& host_program) {
    capture_.Snapshot(View(), screen.generation + dac.generation);
    if (kind != ExitKind::Chain) capture_.Event("END", std::to_string(status));
    if (exit_hook) {
        exit_hook(kind, status, host_program);
        std::abort();  // a hook must not return
    }
    if (kind == ExitKind::Chain) {
        backend_->Leave(LeaveKind::Chain);
        if (!queue.empty()) setenv(kTypeAheadVariable, EncodeTypeAhead(queue).c_str(), 1);
        CarryClockToNextProgram();
        const char* argv[] = {host_program.c_str(), nullptr};
        execv(host_program.c_str(), const_cast<char* const*>(argv));
        // exec failed: back here with the old screen; report like any failure.
        Fail("No se puede iniciar el programa " + host_program);
    }
    backend_->Leave(LeaveKind::Exit);
    std::fflush(nullptr);
    std::_Exit(status);
}

void Machine::Fail(const std::string& message) {
    // No trap fires and no command runs from here on.
    pending_trap = nullptr;
    for (Trap& trap : traps) trap.enabled = false;
    in_command = 0;
    if (screen.column != 1) screen.NewLine();
    screen.foreground = 15;
    screen.background = 0;
    screen.Print(message);
    screen.NewLine();
    std::string utf8 = cp850::ToUtf8(message);
    std::fprintf(stderr, "%s: %s\n", program_name.c_str(), utf8.c_str());
    capture_.Event("ERROR", utf8);
    if (backend_->HasPerson()) {
        // Wait for a key where a person is looking; a closed window ends the wait, not the
        // report, so the status stays that of a failure.
        queue.clear();
        screen.Print("Pulse una tecla para volver al sistema."_cp850);
        capture_.Snapshot(View(), screen.generation + dac.generation);
        Present();
        while (queue.empty() && !quit_requested)
            if (backend_->WaitForInput(kNoDeadline, WaitKind::Key, *this) ==
                WaitOutcome::ScriptEnded)
                break;
    }
    Exit(ExitKind::Error, 1);
}

}  // namespace console
