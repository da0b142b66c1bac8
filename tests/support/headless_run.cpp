#include "tests/support/headless_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "cp850/cp850.h"

namespace testing_support {

namespace fs = std::filesystem;

namespace {

// The folders of the runs of one test process, removed when it ends; CAMPO_KEEP_RUNS=1 keeps
// them for a look at a failure.
class TempFolders {
public:
    ~TempFolders() {
        if (std::getenv("CAMPO_KEEP_RUNS")) return;
        std::error_code error;
        for (const fs::path& folder : folders_) fs::remove_all(folder, error);
    }
    void Add(const fs::path& folder) { folders_.push_back(folder); }

private:
    std::vector<fs::path> folders_;
};

fs::path MakeTempFolder(const std::string& stem) {
    static TempFolders folders;
    std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    folders.Add(pattern);
    return pattern;
}

fs::path FromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path(fallback);
}

std::vector<Event> ReadEvents(const fs::path& file) {
    std::vector<Event> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        Event event;
        size_t first = line.find(' ');
        event.program = line.substr(0, first);
        if (first != std::string::npos) {
            size_t second = line.find(' ', first + 1);
            event.name = line.substr(
                first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
            if (second != std::string::npos) event.args = line.substr(second + 1);
        }
        events.push_back(event);
    }
    return events;
}

// Splits a UTF-8 line into its characters.
std::vector<std::string> Characters(const std::string& line) {
    std::vector<std::string> out;
    for (size_t i = 0; i < line.size();) {
        uint8_t lead = uint8_t(line[i]);
        // A byte that can't lead a sequence is a cell of its own.
        size_t length = std::max<size_t>(1, cp850::Utf8SequenceLength(lead));
        out.push_back(line.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace

fs::path BuildDir() { return FromEnvironment("CAMPO_BUILD_DIR", "build"); }
fs::path SourceDir() { return FromEnvironment("CAMPO_SOURCE_DIR", "."); }

std::string Snapshot::CharAt(int row, int column) const {
    auto characters = Characters(text.at(size_t(row - 1)));
    return characters.at(size_t(column - 1));
}

std::string Snapshot::TextAt(int row, int column, int length) const {
    auto characters = Characters(text.at(size_t(row - 1)));
    std::string out;
    for (int i = 0; i < length && size_t(column - 1 + i) < characters.size(); ++i)
        out += characters[size_t(column - 1 + i)];
    return out;
}

Snapshot ReadSnapshot(const fs::path& txt_file) {
    Snapshot snapshot;
    snapshot.name = txt_file.stem().string();
    std::ifstream in(txt_file);
    std::string header;
    std::getline(in, header);
    std::istringstream fields(header);
    std::string word;
    fields >> word >> snapshot.mode >> word >> snapshot.rows >> word >> snapshot.columns;
    std::string line;
    for (int i = 0; i < snapshot.rows && std::getline(in, line); ++i) snapshot.text.push_back(line);
    std::getline(in, line);
    for (int i = 0; i < snapshot.rows && std::getline(in, line); ++i)
        snapshot.foreground.push_back(line);
    std::getline(in, line);
    for (int i = 0; i < snapshot.rows && std::getline(in, line); ++i)
        snapshot.background.push_back(line);
    return snapshot;
}

std::vector<Event> RunResult::EventsNamed(const std::string& name) const {
    std::vector<Event> out;
    for (const Event& event : events)
        if (event.name == name) out.push_back(event);
    return out;
}

fs::path CopyReadyDriveC() {
    fs::path source = BuildDir() / "drive-c";
    fs::path folder = MakeTempFolder("campo-drive-c");
    fs::copy(source, folder, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    // copy() leaves the DOS attributes behind: carry them over file by file.
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        char value[64];
        ssize_t n = getxattr(entry.path().c_str(), "user.DOSATTRIB", value, sizeof value);
        if (n > 0)
            setxattr((folder / fs::relative(entry.path(), source)).c_str(), "user.DOSATTRIB", value,
                     size_t(n), 0);
    }
    return folder;
}

RunResult RunHeadless(const RunOptions& options) {
    RunResult result;
    fs::path work = MakeTempFolder("campo-run");
    result.capture_dir = work / "capture";
    fs::path drive_c = options.drive_c.empty() ? CopyReadyDriveC() : options.drive_c;
    // A plain name is a program of the suite; a relative path is taken from the build folder.
    fs::path program = options.program.find('/') == std::string::npos
                           ? BuildDir() / "bin" / options.program
                           : BuildDir() / options.program;
    fs::path script_file = work / "keys";
    fs::path stderr_file = work / "stderr";
    std::ofstream(script_file, std::ios::binary) << options.key_script;

    pid_t child = fork();
    if (child == 0) {
        int in = open(script_file.c_str(), O_RDONLY);
        int err = open(stderr_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int null_out = open("/dev/null", O_WRONLY);
        dup2(in, STDIN_FILENO);
        dup2(null_out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        setenv("CAMPO_DISPLAY", "headless", 1);
        setenv("CAMPO_CAPTURE", result.capture_dir.c_str(), 1);
        setenv("CAMPO_DRIVE_C", drive_c.c_str(), 1);
        setenv("CAMPO_DRIVE_A", (work / "drive-a").c_str(), 1);
        setenv("CAMPO_DRIVE_B", (work / "drive-b").c_str(), 1);
        setenv("HOME", work.c_str(), 1);
        setenv("CAMPO_CLOCK", "1999-12-25T10:30:00", 1);
        for (const auto& [name, value] : options.environment)
            setenv(name.c_str(), value.c_str(), 1);
        execl(program.c_str(), program.c_str(), nullptr);
        _exit(127);
    }
    // A run that doesn't end by itself within a minute is a hang: stop it.
    int status = 0;
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(2000);
    }
    result.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(stderr_file);
    result.stderr_text.assign(std::istreambuf_iterator<char>(err), {});
    ReadCapture(result.capture_dir, result);
    return result;
}

void ReadCapture(const fs::path& capture_dir, RunResult& result) {
    result.capture_dir = capture_dir;
    result.events = ReadEvents(capture_dir / "events.log");
    std::vector<fs::path> snapshots;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(capture_dir, error))
        if (entry.path().extension() == ".txt") snapshots.push_back(entry.path());
    std::sort(snapshots.begin(), snapshots.end());
    result.snapshots.clear();
    for (const auto& file : snapshots) result.snapshots.push_back(ReadSnapshot(file));
}

fs::path TemporaryFolder(const std::string& stem) { return MakeTempFolder(stem); }

}  // namespace testing_support
