#pragma once
// A throw-away drive C for fault tests, with a folder DESTINO on a disk of its own that can be
// made full or read-only, and a terminal hook that acts on the host while a command waits for
// an answer, between what it listed and what it does.

#include <functional>
#include <memory>

#include "tests/dos/dos_fixture.h"
#include "tests/hardening/small_disk.h"

class FaultTest : public DosTest {
protected:
    void TearDown() override {
        disk_.reset();  // unmounted before the drive's folder goes
        DosTest::TearDown();
    }

    // DESTINO as a disk of `bytes`; false where nothing can be mounted.
    bool MountDestination(size_t bytes) {
        disk_ = std::make_unique<SmallDisk>(C("DESTINO"), bytes);
        return disk_->mounted();
    }
    std::vector<std::string> Entries(const std::string& host_relative) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(C(host_relative)))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::string Pattern(size_t bytes) {
        std::string text(bytes, ' ');
        for (size_t i = 0; i < bytes; ++i) text[i] = char('a' + i % 23);
        return text;
    }
    // Runs `line` and does `act` on the host when the command first asks something.
    std::string RunActingAtQuestion(std::string_view line, const std::function<void()>& act) {
        struct Acting final : dos::Terminal {
            ScriptTerminal& inner;
            std::function<void()> act;
            Acting(ScriptTerminal& t, std::function<void()> a) : inner(t), act(std::move(a)) {}
            void Write(std::string_view text) override { inner.Write(text); }
            KeyPress ReadKey() override {
                if (act) std::exchange(act, nullptr)();
                return inner.ReadKey();
            }
            std::string ReadLine() override { return inner.ReadLine(); }
            bool TakeBreakRequest() override { return false; }
            int Rows() const override { return 25; }
            int Columns() const override { return 80; }
            void ClearScreen() override {}
            void EraseCurrentLine() override {}
        } acting(terminal_, act);
        terminal_.output.clear();
        dos::CommandContext context{acting, *drives_};
        last_status_ = dos::RunLine(context, line);
        return terminal_.output;
    }

    std::unique_ptr<SmallDisk> disk_;
};
