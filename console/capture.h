#pragma once
// The capture of a run: events.log, and a numbered snapshot (.txt and indexed .png) each time
// the program begins to wait with a changed screen, and at its end. Snapshot numbers go on from
// those already in the folder, so chained programs continue one series.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "console/backend.h"

namespace console {

class Capture {
public:
    Capture() = default;
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    ~Capture() { Close(); }
    void Close();
    void Open(const std::filesystem::path& folder, const std::string& program_name);
    bool IsOpen() const { return open_; }
    void Event(const std::string& name, const std::string& args_utf8 = {});
    // Writes a snapshot if the screen changed since the last one (or always, with force).
    void Snapshot(const ScreenView& view, uint64_t generation, bool force = false);

private:
    bool open_ = false;
    std::filesystem::path folder_;
    std::string program_;
    std::FILE* events_ = nullptr;  // opened close-on-exec: a chained program opens its own
    int next_number_ = 1;
    uint64_t last_generation_ = 0;
};

// The text view of a screen, as the snapshots and the terminal show it.
std::string SnapshotText(const ScreenView& view);
bool WriteIndexedPng(const std::filesystem::path& file, const ScreenView& view);

}  // namespace console
