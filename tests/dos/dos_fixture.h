#pragma once
// A throw-away drive C (and removable A:) in a temporary folder, and a terminal that records
// what commands print and answers their questions from a script.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "dos/command_context.h"
#include "dos/run_line.h"
#include "dos/terminal.h"
#include "drives/drive_map.h"

class ScriptTerminal final : public dos::Terminal {
public:
    void Write(std::string_view text) override { output += text; }
    KeyPress ReadKey() override {
        if (keys.empty()) {
            ran_out = true;
            return KeyPress::Character(keys::kCtrlC);  // ends any question instead of hanging
        }
        KeyPress key = keys.front();
        keys.pop_front();
        return key;
    }
    std::string ReadLine() override {
        std::string line;
        for (;;) {
            KeyPress key = ReadKey();
            if (key.code == keys::kEnter || key.code == keys::kCtrlC) break;
            if (!key.IsExtended()) line += char(key.code);
        }
        output += line + "\n";
        return line;
    }
    // Ctrl+C pressed once, after `break_after` earlier looks at it, or at the first look once
    // `break_when` holds.
    bool TakeBreakRequest() override {
        if (break_when && break_when()) {
            break_when = nullptr;
            return true;
        }
        return break_after >= 0 && break_after-- == 0;
    }
    int Rows() const override { return 25; }
    int Columns() const override { return 80; }
    void ClearScreen() override { output += "<CLS>"; }
    void EraseCurrentLine() override { output += "<ERASE>"; }

    void Type(std::string_view text) {
        for (char c : text)
            keys.push_back(KeyPress::Character(c == '\n' ? keys::kEnter : uint8_t(c)));
    }

    std::string output;
    std::deque<KeyPress> keys;
    bool ran_out = false;
    int break_after = -1;
    std::function<bool()> break_when;
};

// A DOS clock that stands still where it is set.
class FixedClock final : public dos::DosClock {
public:
    dos::CalendarDate Today() const override { return date; }
    dos::TimeOfDay Now() const override { return time; }
    void SetDate(const dos::CalendarDate& d) override { date = d; }
    void SetTime(const dos::TimeOfDay& t) override { time = t; }
    dos::CalendarDate date{2026, 12, 23};
    dos::TimeOfDay time{14, 5, 9, 12};
};

class DosTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("campo-dos-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "c");
        std::filesystem::create_directories(root_ / "a");
        drives_ =
            std::make_unique<drives::DriveMap>(std::vector<std::pair<char, std::filesystem::path>>{
                {'A', root_ / "a"}, {'C', root_ / "c"}});
    }
    void TearDown() override {
        std::error_code error;
        if (!HasFailure()) std::filesystem::remove_all(root_, error);
    }

    std::filesystem::path C(const std::string& host_relative = {}) const {
        return root_ / "c" / host_relative;
    }
    void MakeFile(const std::string& host_relative, const std::string& contents = "x") const {
        std::filesystem::create_directories(C(host_relative).parent_path());
        std::ofstream(C(host_relative), std::ios::binary) << contents;
    }
    std::string ReadFile(const std::string& host_relative) const {
        std::ifstream in(C(host_relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    bool Exists(const std::string& host_relative) const {
        return std::filesystem::exists(C(host_relative));
    }

    // Runs a line and gives back what it printed.
    std::string Run(std::string_view line) {
        terminal_.output.clear();
        dos::CommandContext context{terminal_, *drives_};
        context.clock = &clock_;
        last_status_ = dos::RunLine(context, line);
        return terminal_.output;
    }

    std::filesystem::path root_;
    std::unique_ptr<drives::DriveMap> drives_;
    ScriptTerminal terminal_;
    FixedClock clock_;
    int last_status_ = 0;
};
