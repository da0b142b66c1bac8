#pragma once
// The program-wide console: every console operation works on this one machine. Internal to the
// layer and its tests.

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/backend.h"
#include "console/capture.h"
#include "console/console.h"
#include "console/dac.h"
#include "console/program_host.h"
#include "console/screen.h"

namespace console {

// Thrown at a boundary between two console operations when a trapped key was pressed; the
// program start catches it at its fixed point and runs the handler there.
struct KeyTrapFired {
    TrapHandler handler;
};

enum class ExitKind { End, Error, ScriptEnded, Chain };
// How the program ends, in place of its host. Tests of single operations set one that throws,
// so that a program's end comes back to the test. It must not return.
using ExitHook = std::function<void(ExitKind kind, int status, const std::string& program)>;

struct Channel {
    FileMode mode = FileMode::Lines;
    std::string dos_path;
    std::vector<uint8_t> data;
    size_t position = 0;
};

struct Trap {
    TrapHandler handler = nullptr;
    bool enabled = false;
};

class Machine final : public KeySink {
public:
    static Machine& Get();
    // Starts the console for a program on the backend chosen for it; the capture folder and
    // the state handed over come from the host.
    void Start(std::unique_ptr<Backend> backend, const std::string& program_name);
    // Starts it on a given backend, with the outside settings (tests).
    void StartWith(std::unique_ptr<Backend> backend, const std::string& program_name,
                   const std::string& capture_dir = {});
    void StartWith(std::unique_ptr<Backend> backend, const std::string& program_name,
                   const std::string& capture_dir, MachineState state);
    // What the next program of the suite is handed: the DOS clock as it stands, the keys
    // typed ahead, the current drive and directories.
    MachineState StateToHandOver();
    bool Started() const { return backend_ != nullptr; }

    // Called by every console operation before it acts: fires a pending trap, ends the program
    // when the window was closed.
    void Boundary();

    // Waiting. Each takes a snapshot for the capture where the contract says so.
    // A key wait: queued keys first. A snapshot marks its start unless the wait goes on from
    // an earlier one (the keys of one typed line).
    KeyPress WaitForKey(bool starts_wait = true);
    bool PollForKey(KeyPress& key);  // a poll
    void PauseFor(double seconds);   // a pause; 0 waits for a key, which stays queued
    void WaitFrame();                // the display's next refresh
    // At a command's safe point: looks at the keyboard (a few times a second at most, so a
    // command loses no time to it) and shows how far the screen has got. A Ctrl+C typed
    // meanwhile becomes a break request, and the keys typed before it go with it.
    void GlanceAtKeyboard();
    void Present();

    ScreenView View();
    // Ends the program through the host; for a chain, `program` is the next one's name.
    [[noreturn]] void Exit(ExitKind kind, int status, const std::string& program = {});
    [[noreturn]] void Fail(const std::string& message);  // the layer's error report

    // KeySink
    void Press(KeyPress key) override;
    void RequestBreak() override;
    void RequestQuit() override;

    Backend& backend() { return *backend_; }
    Capture& capture() { return capture_; }

    Screen screen;
    Dac dac;
    std::deque<KeyPress> queue;
    int pending_scan = -1;         // WaitKey gave NUL of an extended key; its scan code comes next
    std::array<Trap, 13> traps{};  // by function key number
    TrapHandler pending_trap = nullptr;
    int in_command = 0;  // RunCommand in progress: trapped keys are ordinary keys
    bool break_requested = false;
    bool quit_requested = false;
    std::map<int, Channel> channels;
    std::string program_name;
    ExitHook exit_hook;
    ProgramHost* host = nullptr;  // null: the exec host
    ProgramHost& Host() { return host ? *host : ExecHost(); }

    // DOS clock: civil seconds (local time written as if UTC) at the backend's time 0.
    double clock_base = 0;
    bool clock_read = false;  // the program read the clock since its last poll

private:
    void WaitForInput(double deadline, WaitKind kind);
    double NextPollWait();  // how long an empty poll waits for a key
    std::chrono::steady_clock::time_point next_glance_{}, next_glance_present_{};
    int idle_polls_ = 0;  // empty polls in a row with nothing on the screen changing
    uint64_t idle_generation_ = 0;
    std::unique_ptr<Backend> backend_;
    Capture capture_;
};

// The start of every public console operation: runs Boundary(), so it may end the program or
// throw KeyTrapFired for a pending key trap, and returns the machine.
Machine& EnterOperation();

}  // namespace console
