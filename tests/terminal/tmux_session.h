#pragma once
// A real terminal for tests and benchmarks: a private tmux server with one pane of a given
// size, driven with send-keys and read with capture-pane.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace terminal_test {

class TmuxSession {
public:
    static bool Available();

    TmuxSession(int columns, int rows);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // A folder of the session's own for files and the socket.
    const std::filesystem::path& folder() const { return folder_; }

    // Runs a shell command line in the pane.
    void Start(const std::string& shell_command);
    // Keys by tmux's names ("F1", "Escape", "Enter", "C-c", "x").
    void Keys(const std::vector<std::string>& keys);
    // Text typed as it is.
    void Type(const std::string& text);
    // Text pasted, bracketed where the program asked for it.
    void Paste(const std::string& text);
    void Resize(int columns, int rows);
    // Ends the server and what runs in it (the destructor does too).
    void Stop();

    // The pane's lines, without trailing blanks; with `escapes`, with its colours as SGR.
    std::vector<std::string> Screen(bool escapes = false);
    // A tmux format of the pane ("#{cursor_flag}").
    std::string Display(const std::string& format);
    // Attaches a client, as a person's terminal of type `term` (in a pseudo-terminal of
    // script(1)), to which tmux grants `features` ("RGB"; empty: what tmux itself finds);
    // false when no client is attached after a few seconds. It detaches when the server ends.
    bool AttachClient(const std::string& term, const std::string& features);

    // Polls until `condition` holds or `seconds` pass; says whether it held.
    static bool WaitFor(const std::function<bool()>& condition, double seconds = 10);

private:
    std::string Tmux(std::vector<std::string> arguments, int* status = nullptr);
    std::filesystem::path folder_;
    std::filesystem::path socket_;
    int columns_, rows_;
};

// Runs a program with arguments, returns its standard output; `status` gets the exit status.
// `quiet` drops its standard error.
std::string RunCommand(const std::vector<std::string>& arguments, int* status = nullptr,
                       bool quiet = false);
std::string ShellQuote(const std::string& text);
std::string TrimRight(std::string line);

}  // namespace terminal_test
