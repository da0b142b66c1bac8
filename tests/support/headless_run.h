#pragma once
// Runs whole programs of the suite headless, through the outside contract: a key script on
// standard input, the capture folder read back afterwards.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct Snapshot {
    std::string name;  // "0001"
    int mode = 0, rows = 0, columns = 0;
    std::vector<std::string> text;        // rows lines, UTF-8
    std::vector<std::string> foreground;  // rows lines of hex digits, '*' or '.'
    std::vector<std::string> background;
    // The character of a cell as UTF-8, rows and columns from 1.
    std::string CharAt(int row, int column) const;
    char ForegroundAt(int row, int column) const { return foreground[row - 1][column - 1]; }
    char BackgroundAt(int row, int column) const { return background[row - 1][column - 1]; }
    // The text of `length` cells from (row, column), UTF-8.
    std::string TextAt(int row, int column, int length) const;
};

struct Event {
    std::string program, name, args;  // "etapa-1", "CHAIN", "C:\CAMPO\datos\etapa\etapa0.exe"
};

struct RunResult {
    int exit_status = -1;
    std::string stderr_text;
    std::vector<Event> events;
    std::vector<Snapshot> snapshots;
    std::filesystem::path capture_dir;

    std::vector<Event> EventsNamed(const std::string& name) const;
    const Snapshot& LastSnapshot() const { return snapshots.back(); }
};

// Every member has a default, so that a designated initializer may leave any out.
struct RunOptions {
    std::string program = {};                             // "etapa-1", looked up in build/bin
    std::string key_script = {};                          // what goes to standard input
    std::filesystem::path drive_c = {};                   // empty: a fresh copy of build/drive-c
    std::map<std::string, std::string> environment = {};  // extra variables (CAMPO_CLOCK …)
};

// Runs the program to its end and reads its capture. The drive C copy and the capture live in
// temporary folders that the result names; they are removed when the test process ends, unless
// CAMPO_KEEP_RUNS is set.
RunResult RunHeadless(const RunOptions& options);

// A fresh copy of the ready drive C (build/drive-c) in a temporary folder, removed like a run's.
std::filesystem::path CopyReadyDriveC();

std::filesystem::path BuildDir();   // from CAMPO_BUILD_DIR
std::filesystem::path SourceDir();  // from CAMPO_SOURCE_DIR

// Reads one snapshot's .txt file.
Snapshot ReadSnapshot(const std::filesystem::path& txt_file);
// Reads a capture folder's events and snapshots into a result.
void ReadCapture(const std::filesystem::path& capture_dir, RunResult& result);
// A fresh temporary folder, removed like a run's.
std::filesystem::path TemporaryFolder(const std::string& stem);

}  // namespace testing_support
