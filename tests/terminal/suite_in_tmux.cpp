#include "tests/terminal/suite_in_tmux.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/support/headless_run.h"

namespace terminal_test {

namespace fs = std::filesystem;

SuiteInTmux::SuiteInTmux(const std::string& program, int columns, int rows,
                         const std::map<std::string, std::string>& environment)
    : tmux_(columns, rows) {
    capture_ = tmux_.folder() / "capture";
    drive_c_ = fs::absolute(testing_support::CopyReadyDriveC());
    const fs::path& drive_c = drive_c_;
    const fs::path binary = fs::path(program).is_absolute() ? fs::path(program)
                            : program.find('/') == std::string::npos
                                ? fs::absolute(testing_support::BuildDir() / "bin" / program)
                                : fs::absolute(testing_support::BuildDir() / program);
    std::string variables = "CAMPO_DISPLAY=terminal CAMPO_DRIVE_C=" + ShellQuote(drive_c.string()) +
                            " CAMPO_CAPTURE=" + ShellQuote(capture_.string()) +
                            " CAMPO_CLOCK=2026-03-04T10:00:00";
    for (const auto& [name, value] : environment) variables += " " + name + "=" + ShellQuote(value);
    const std::string run =
        "echo $$ > pid; exec env " + variables + " " + ShellQuote(binary.string());
    tmux_.Start("cd " + ShellQuote(tmux_.folder().string()) +
                "; stty -g > modes-before; printf '%s\\n' '" + kLineBefore + "'; sh -c " +
                ShellQuote(run) + "; echo $? > status.tmp; mv status.tmp status; " +
                "stty -g > modes-after; exec sleep 600");
}

bool (*keep_files_afterwards)() = [] { return false; };

SuiteInTmux::~SuiteInTmux() {
    tmux_.Stop();
    if (keep_files_afterwards()) return;
    std::error_code error;
    fs::remove_all(tmux_.folder(), error);
    fs::remove_all(drive_c_, error);  // a folder of its own, made for this run
}

std::optional<testing_support::Snapshot> SuiteInTmux::LatestSnapshotFile() const {
    const std::regex snapshot_name(R"(\d{4}\.txt)");
    fs::path latest;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(capture_, error)) {
        const std::string name = entry.path().filename().string();
        if (std::regex_match(name, snapshot_name) && (latest.empty() || entry.path() > latest))
            latest = entry.path();
    }
    if (latest.empty()) return std::nullopt;
    testing_support::Snapshot snapshot = testing_support::ReadSnapshot(latest);
    if (int(snapshot.text.size()) != snapshot.rows) return std::nullopt;  // still being written
    for (std::string& line : snapshot.text) line = TrimRight(line);
    return snapshot;
}

std::optional<std::vector<std::string>> SuiteInTmux::LatestSnapshot() const {
    auto snapshot = LatestSnapshotFile();
    if (!snapshot) return std::nullopt;
    return snapshot->text;
}

bool SuiteInTmux::WaitUntilPaneShowsCapture() {
    return TmuxSession::WaitFor([&] {
        auto snapshot = LatestSnapshotFile();
        if (!snapshot) return false;
        // The screen stands in the middle of a larger pane.
        const int pane_rows = std::stoi(tmux_.Display("#{pane_height}"));
        const int pane_columns = std::stoi(tmux_.Display("#{pane_width}"));
        const size_t top = size_t(std::max(0, (pane_rows - snapshot->rows) / 2));
        const size_t left = size_t(std::max(0, (pane_columns - snapshot->columns) / 2));
        std::vector<std::string> pane = tmux_.Screen();
        pane.resize(top + snapshot->text.size());
        for (size_t row = 0; row < snapshot->text.size(); ++row) {
            const std::string& line = pane[top + row];
            const std::string shown = line.size() > left ? line.substr(left) : std::string();
            if (line.substr(0, std::min(left, line.size())).find_first_not_of(' ') !=
                std::string::npos)
                return false;
            if (shown != snapshot->text[row]) return false;
        }
        return true;
    });
}

bool SuiteInTmux::WaitForText(const std::string& text, double seconds) {
    return TmuxSession::WaitFor(
        [&] {
            for (const std::string& line : tmux_.Screen())
                if (line.find(text) != std::string::npos) return true;
            return false;
        },
        seconds);
}

std::string SuiteInTmux::Read(const std::string& name) const {
    std::ifstream in(tmux_.folder() / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<int> SuiteInTmux::ExitStatus() const {
    std::string text = Read("status");
    if (text.empty()) return std::nullopt;
    return std::stoi(text);
}

bool SuiteInTmux::WaitForEnd(double seconds) {
    return TmuxSession::WaitFor([&] { return ExitStatus().has_value() && !ModesAfter().empty(); },
                                seconds);
}

pid_t SuiteInTmux::ProgramPid() const {
    std::string text = Read("pid");
    return text.empty() ? 0 : pid_t(std::stol(text));
}

std::string SuiteInTmux::ModesBefore() const { return Read("modes-before"); }
std::string SuiteInTmux::ModesAfter() const { return Read("modes-after"); }

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

}  // namespace terminal_test
