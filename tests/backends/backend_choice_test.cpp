// The choice of backend over a table of stand-ins: which row CAMPO_DISPLAY names, which one an
// unset CAMPO_DISPLAY falls to, and the refusal texts, which come from the table.

#include "console/backends/backend_choice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using console::BackendRow;
using console::BackendStart;

class NamedBackend final : public console::Backend {
public:
    explicit NamedBackend(std::string name) : name_(std::move(name)) {}
    std::string Name() const override { return name_; }
    bool HasPerson() const override { return false; }
    double Now() override { return 0; }
    void Present(const console::ScreenView&) override {}
    console::WaitOutcome WaitForInput(double, console::WaitKind, console::KeySink&) override {
        return console::WaitOutcome::ScriptEnded;
    }
    void WaitForNextFrame(const console::ScreenView&, console::KeySink&) override {}
    void Beep() override {}
    void Leave(console::LeaveKind) override {}

private:
    std::string name_;
};

// What each stand-in finds here; a test sets it before choosing.
struct Here {
    bool display = false, window_module = true, terminal = false;
};
Here here;

BackendStart StartWindow() {
    if (!here.window_module) return {nullptr, "falta el módulo"};
    if (!here.display) return {nullptr, "sin ventana"};
    return {std::make_unique<NamedBackend>("window"), {}};
}
BackendStart StartTerminal() {
    if (!here.terminal) return {nullptr, "sin terminal"};
    return {std::make_unique<NamedBackend>("terminal"), {}};
}
BackendStart StartHeadless() { return {std::make_unique<NamedBackend>("headless"), {}}; }

const BackendRow kRows[] = {
    {"window", StartWindow, [] { return here.display; }},
    {"terminal", StartTerminal, [] { return here.terminal; }},
    {"headless", StartHeadless, [] { return true; }},
};

struct Case {
    const char* setting;  // CAMPO_DISPLAY, null when unset
    Here here;
    std::string chosen;   // the backend started, or empty
    std::string refusal;  // when none started
};

class BackendChoiceTest : public ::testing::TestWithParam<Case> {};

TEST_P(BackendChoiceTest, ChoosesOrRefuses) {
    const Case& c = GetParam();
    here = c.here;
    BackendStart start = console::ChooseBackend(c.setting, kRows);
    if (c.chosen.empty()) {
        EXPECT_EQ(start.backend, nullptr);
        EXPECT_EQ(start.refusal, c.refusal);
    } else {
        ASSERT_NE(start.backend, nullptr) << start.refusal;
        EXPECT_EQ(start.backend->Name(), c.chosen);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BackendChoiceTest,
    ::testing::Values(
        // Named: that row, whether or not it would suit an unset setting.
        Case{"headless", {.display = true, .terminal = true}, "headless", ""},
        Case{"terminal", {.terminal = true}, "terminal", ""},
        Case{"window", {.display = false}, "", "sin ventana"},
        Case{"window", {.display = true, .window_module = false}, "", "falta el módulo"},
        Case{"terminal", {}, "", "sin terminal"},
        // Unknown names are refused with every name the table knows, case and all.
        Case{"ventana", {}, "", "\"ventana\" no es window, terminal ni headless"},
        Case{"Headless", {}, "", "\"Headless\" no es window, terminal ni headless"},
        // Unset or empty: the first that suits here and starts, in table order.
        Case{nullptr, {.display = true, .terminal = true}, "window", ""},
        Case{"", {.display = true, .terminal = true}, "window", ""},
        Case{nullptr, {.display = false, .terminal = true}, "terminal", ""},
        // A display but no module: on to the terminal, or headless, without a word.
        Case{nullptr, {.display = true, .window_module = false, .terminal = true}, "terminal", ""},
        Case{nullptr, {.display = true, .window_module = false}, "headless", ""},
        Case{nullptr, {}, "headless", ""}));

TEST(BackendChoice, WhenNothingStartsTheRefusalNamesEachTried) {
    here = {.display = true, .window_module = false, .terminal = true};
    const BackendRow rows[] = {{"window", StartWindow, [] { return true; }},
                               {"terminal",
                                [] {
                                    return BackendStart{nullptr, "roto"};
                                },
                                [] { return true; }},
                               {"otro", StartHeadless, [] { return false; }}};
    BackendStart start = console::ChooseBackend(nullptr, rows);
    EXPECT_EQ(start.backend, nullptr);
    EXPECT_EQ(start.refusal,
              "ninguna salida puede empezar aquí (window: falta el módulo; terminal: roto)");
}

}  // namespace
