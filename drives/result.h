#pragma once
// Results of dos/ operations: a value or an error that names what failed. Messages come from
// one table (messages.cpp), in Spanish and CP850, so that every command words a failure alike.

#include <string>
#include <utility>
#include <variant>

namespace drives {

enum class ErrorCode {
    InvalidDrive,  // no such drive in the map
    PathNotFound,  // a directory on the way does not exist
    FileNotFound,
    AccessDenied,  // the host refused, or the file is read-only
    InvalidName,   // characters DOS forbids, or a reserved device name
    OutsideDrive,  // a link that leads out of the drive
    DiskFull,
    DriveNotReady,  // a removable drive without a disk in it
    AlreadyExists,  // a file or folder of that name is there already
    NotEmpty,       // a folder that still holds entries
    HostError,      // any other failure of the host; detail says which
    // How a command line was written:
    MissingParameter,   // fewer arguments than the command needs
    MissingDrive,       // a command that works on a disk was given none
    TooManyParameters,  // more arguments than the command takes
    InvalidParameter,   // detail: the argument
    InvalidSwitch,      // detail: the switch, with its "/"
    SyntaxError,        // a line the interpreter cannot take apart
    // The command has printed what went wrong in its own words; nothing more is said.
    Reported,
};

struct Error {
    ErrorCode code;
    std::string detail;  // CP850: usually the DOS path concerned
};

// The Spanish message for an error, CP850, without a final newline.
std::string MessageFor(const Error& error);

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::move(value)) {}
    Result(Error error) : state_(std::move(error)) {}
    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() { return std::get<0>(state_); }
    const T& value() const { return std::get<0>(state_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() { return value(); }
    const Error& error() const { return std::get<1>(state_); }

private:
    std::variant<T, Error> state_;
};

struct Done {};
using Status = Result<Done>;
inline Status Success() { return Done{}; }

}  // namespace drives
