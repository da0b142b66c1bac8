#pragma once
// What a command works with: the drive map, the terminal, and what a pipe feeds it.

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dos/command_line.h"
#include "dos/dos_clock.h"
#include "dos/terminal.h"
#include "drives/drive_map.h"
#include "drives/result.h"

namespace dos {

struct CommandContext {
    Terminal& terminal;
    drives::DriveMap& drives;
    const std::string* piped_input = nullptr;  // the output of the command before "|"
    bool interactive = false;                  // at the prompt, rather than one line of a program
    bool exit_requested = false;
    bool echo_off = false;  // ECHO OFF: the prompt shows no prompt text
    // The DOS clock, when there is one: time and date set it, and files the interpreter makes
    // are stamped with it, so a date set with date shows in dir. Without it those commands
    // say so and files keep the host's time.
    DosClock* clock = nullptr;
    // The file given with "<", read by the command as it goes (it may be larger than memory);
    // an empty path is NUL.
    const std::filesystem::path* input_file = nullptr;

    // Gives a file or folder just made the DOS clock's time.
    void StampWithDosClock(const std::filesystem::path& host_path) const;

    // Prints the error's message on lines of its own; nothing when it has been printed already.
    void Report(const drives::Error& error) {
        if (error.code != drives::ErrorCode::Reported) Tell(drives::MessageFor(error));
    }
    // Prints a message of the command's own, broken between words to fit the screen's width.
    void Tell(std::string_view message);
    // Asks a question, broken between words as Tell does, that takes one of `answers` (upper
    // case, e.g. "SN"); Enter alone takes nothing. Returns the upper-case answer, or 0 when
    // Ctrl+C cancelled.
    char Ask(std::string_view question, std::string_view answers);
};

// A command gives back Success, or the failure the dispatcher then prints from the message
// table.
using CommandFunction = drives::Status (*)(CommandContext&, const CommandWords&);

// A failure the command has printed already, in words of its own.
inline drives::Status AlreadyReported() { return drives::Error{drives::ErrorCode::Reported, {}}; }

// What a line gives back, as DOS's ERRORLEVEL would: 0 when it did its work, 1 when it failed.
inline int ExitStatus(const drives::Status& status) { return status ? 0 : 1; }

}  // namespace dos
