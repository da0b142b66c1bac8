#include "console/machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/clock.h"
#include "cp850/cp850.h"
#include "drives/drive_map.h"

namespace console {

namespace {

// A directory handed over that is no longer there (or a drive that isn't) is passed over: the
// drive keeps its root, as after a disk change.
void RestoreCurrentDirectories(const MachineState& state) {
    if (!state.current_drive && state.current_directories.empty()) return;
    drives::DriveMap& drives = drives::DriveMap::Get();
    for (const drives::DosLocation& location : state.current_directories) {
        if (drives.ChangeDirectory(location).ok()) continue;
        std::fprintf(stderr,
                     "CAMPO_CURRENT_DIRECTORIES: %s no es un directorio; se pasa por alto\n",
                     cp850::ToUtf8(drives::DriveMap::ToDosText(location)).c_str());
    }
    if (state.current_drive) {
        if (drives.HasDrive(*state.current_drive))
            drives.SetCurrentDrive(*state.current_drive);
        else
            std::fprintf(stderr, "CAMPO_CURRENT_DIRECTORIES: no hay unidad %c:; se pasa por alto\n",
                         *state.current_drive);
    }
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
    ProgramHost& starting = Host();
    std::string capture = starting.CaptureFolder();
    StartWith(std::move(backend), name, capture, starting.TakeMachineState());
}

void Machine::StartWith(std::unique_ptr<Backend> backend, const std::string& name,
                        const std::string& capture_dir) {
    StartWith(std::move(backend), name, capture_dir, ReadMachineStateFromEnvironment());
}

void Machine::StartWith(std::unique_ptr<Backend> backend, const std::string& name,
                        const std::string& capture_dir, MachineState state) {
    backend_ = std::move(backend);
    program_name = name;
    queue = std::move(state.type_ahead);
    pending_scan = -1;
    traps = {};
    pending_trap = nullptr;
    in_command = 0;
    break_requested = quit_requested = false;
    next_glance_ = next_glance_present_ = {};
    idle_polls_ = 0;
    clock_read = false;
    channels.clear();
    screen.SetMode(9);
    dac.SetDefaults(9);
    clock_base = state.dos_clock.value_or(HostCivilNow()) - backend_->Now();
    RestoreCurrentDirectories(state);
    capture_.Close();
    if (!capture_dir.empty()) capture_.Open(capture_dir, name);
    capture_.Event("START");
}

MachineState Machine::StateToHandOver() {
    MachineState state;
    state.dos_clock = clock_base + backend_->Now();
    state.type_ahead = queue;
    drives::DriveMap& drives = drives::DriveMap::Get();
    state.current_drive = drives.CurrentDrive();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (!drives.HasDrive(letter)) continue;
        drives::DosLocation location = drives.CurrentLocation(letter);
        if (!location.components.empty()) state.current_directories.push_back(location);
    }
    return state;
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
        WaitForInput(backend_->Now() + NextPollWait(), WaitKind::Poll);
        if (queue.empty()) {
            capture_.Snapshot(View(), screen.generation + dac.generation);
            return false;
        }
    }
    idle_polls_ = 0;
    key = queue.front();
    queue.pop_front();
    return true;
}

double Machine::NextPollWait() {
    // A key ends a poll's wait at once, so where a person is looking a run of empty polls may
    // wait longer each time: a frame while the screen changes, and once a few polls in a row
    // have changed nothing, until the next key, since the program would only poll again. A
    // program that reads the clock between its polls keeps time itself (a clock on the
    // screen), and is woken a few times a second. Headless runs keep one frame a poll, so
    // that virtual time stays exact.
    const uint64_t generation = screen.generation + dac.generation;
    idle_polls_ = generation == idle_generation_ ? idle_polls_ + 1 : 0;
    idle_generation_ = generation;
    const bool keeps_time = clock_read;
    clock_read = false;
    if (!backend_->HasPerson()) return kFrameSeconds;
    constexpr int kPollsBeforeSleeping = 4;
    if (idle_polls_ >= kPollsBeforeSleeping && !keeps_time) return kNoDeadline;
    return std::min(kFrameSeconds * double(1 << std::min(idle_polls_, 4)), 0.1);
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

void Machine::GlanceAtKeyboard() {
    // Often enough that a Ctrl+C is seen well within a tenth of a second; the screen is shown
    // less often, since a window may wait for the display's refresh to show it.
    constexpr auto kGlanceInterval = std::chrono::milliseconds(20);
    constexpr auto kPresentInterval = std::chrono::milliseconds(100);
    if (!backend_ || in_command == 0) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_glance_) return;
    next_glance_ = now + kGlanceInterval;
    if (now >= next_glance_present_) {
        next_glance_present_ = now + kPresentInterval;
        Present();
    }
    backend_->WaitForInput(backend_->Now(), WaitKind::Glance, *this);
    auto last_break = std::find_if(queue.rbegin(), queue.rend(),
                                   [](KeyPress key) { return key.code == keys::kCtrlC; });
    if (last_break == queue.rend()) return;
    queue.erase(queue.begin(), last_break.base());
    break_requested = true;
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

void Machine::Exit(ExitKind kind, int status, const std::string& program) {
    capture_.Snapshot(View(), screen.generation + dac.generation);
    if (kind != ExitKind::Chain) capture_.Event("END", std::to_string(status));
    if (exit_hook) {
        exit_hook(kind, status, program);
        std::abort();  // a hook must not return
    }
    ProgramHost& ending = Host();
    if (kind == ExitKind::Chain) {
        ending.Chain(program, backend_, StateToHandOver());
        // Not started: back here with the old screen; report like any failure.
        Fail("No se puede iniciar el programa "_cp850.data() +
             cp850::FromUtf8(ending.ProgramPlace(program)));
    }
    capture_.Close();
    std::fflush(nullptr);
    ending.End(backend_, status);
    std::abort();  // End never returns, though a call through the interface can't say so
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
