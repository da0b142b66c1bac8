// The headless backend: keys from the key script on standard input, a virtual clock that moves
// only through pauses, {WAIT}, polls and display refreshes, and nothing shown (the capture
// records the screen). It never sleeps.

#include "console/backends/headless/headless_backend.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

#include "console/backend.h"
#include "console/backends/headless/key_script.h"

namespace console {

namespace {

// A key of the script read but not yet pressed is handed to the next program of the suite.
constexpr const char* kCarryVariable = "CAMPO_KEY_SCRIPT_CARRY";

class HeadlessBackend final : public Backend {
public:
    // Reads standard input after what a previous program handed on, or only `script`.
    explicit HeadlessBackend(std::optional<std::string> script)
        : script_([this] { return ReadByte(); }) {
        if (script) {
            carry_ = *script;
            from_stdin_ = false;
        } else if (const char* carry = std::getenv(kCarryVariable)) {
            carry_ = carry;
            unsetenv(kCarryVariable);
        }
    }

    std::string Name() const override { return "headless"; }
    bool HasPerson() const override { return false; }
    double Now() override { return now_; }
    void Present(const ScreenView&) override {}
    void Beep() override {}

    WaitOutcome WaitForInput(double deadline, WaitKind kind, KeySink& sink) override {
        if (kind == WaitKind::Glance) return Glance(sink);
        if (!pending_ && !ended_) {
            pending_ = script_.Next();
            if (pending_) {
                available_at_ = last_press_ + pending_->wait_before;
            } else {
                ended_ = true;
            }
        }
        if (!pending_) {
            if (kind == WaitKind::Pause && deadline != kNoDeadline) {
                now_ = std::max(now_, deadline);
                return WaitOutcome::Timeout;
            }
            return WaitOutcome::ScriptEnded;
        }
        if (available_at_ <= deadline) {
            now_ = std::max(now_, available_at_);
            last_press_ = now_;
            KeyPress key = pending_->key;
            pending_.reset();
            sink.Press(key);
            return WaitOutcome::Input;
        }
        now_ = std::max(now_, deadline);
        return WaitOutcome::Timeout;
    }

    void WaitForNextFrame(const ScreenView&, KeySink&) override { now_ += kFrameSeconds; }

    void Leave(LeaveKind kind) override {
        if (kind != LeaveKind::Chain || !pending_) return;
        double remaining = std::max(0.0, available_at_ - now_);
        std::string carry =
            "{WAIT " + std::to_string(remaining) + "}" + pending_->text + carry_.substr(carry_pos_);
        setenv(kCarryVariable, carry.c_str(), 1);
    }

private:
    // Only a Ctrl+C is pressed while a command works; a script that is still being written
    // (standard input a terminal or a pipe with nothing in it yet) is not waited for.
    WaitOutcome Glance(KeySink& sink) {
        if (!pending_ && !ended_) {
            if (carry_pos_ >= carry_.size() && from_stdin_ && !InputWaiting())
                return WaitOutcome::Timeout;
            pending_ = script_.Next();
            if (pending_) {
                available_at_ = last_press_ + pending_->wait_before;
            } else {
                ended_ = true;
            }
        }
        if (!pending_ || pending_->key.code != keys::kCtrlC || available_at_ > now_)
            return WaitOutcome::Timeout;
        last_press_ = now_;
        pending_.reset();
        sink.Press(KeyPress::Character(keys::kCtrlC));
        return WaitOutcome::Input;
    }

    static bool InputWaiting() {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        return poll(&input, 1, 0) > 0;
    }

    std::optional<char> ReadByte() {
        if (carry_pos_ < carry_.size()) return carry_[carry_pos_++];
        if (!from_stdin_) return std::nullopt;
        char c;
        for (;;) {
            ssize_t n = read(STDIN_FILENO, &c, 1);
            if (n == 1) return c;
            if (n < 0 && errno == EINTR) continue;
            return std::nullopt;
        }
    }

    std::string carry_;
    size_t carry_pos_ = 0;
    bool from_stdin_ = true;
    KeyScript script_;
    std::optional<ScriptKey> pending_;
    bool ended_ = false;
    double now_ = 0, last_press_ = 0, available_at_ = 0;
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() {
    return std::make_unique<HeadlessBackend>(std::nullopt);
}

std::unique_ptr<Backend> MakeHeadlessBackendWithScript(std::string script) {
    return std::make_unique<HeadlessBackend>(std::move(script));
}

}  // namespace console
