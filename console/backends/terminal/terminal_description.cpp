#include "console/backends/terminal/terminal_description.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <string>

#include "console/backends/terminal/key_sequences.h"

namespace console::terminal {

namespace {

// A string capability, or empty when the terminal lacks it.
std::string Capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

}  // namespace

TerminalDescription DescribeTerminal(int fd) {
    TerminalDescription description;
    if (std::getenv("TERM") == nullptr) return description;
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK) return description;

    auto add = [&](const char* name, KeyPress key) {
        std::string bytes = Capability(name);
        if (!bytes.empty()) description.keys.push_back({bytes, key});
    };
    using namespace keys;
    const struct {
        const char* name;
        uint8_t scan;
    } kEditingKeys[] = {{"kcuu1", kUp},     {"kcud1", kDown},  {"kcub1", kLeft}, {"kcuf1", kRight},
                        {"khome", kHome},   {"kend", kEnd},    {"kpp", kPageUp}, {"knp", kPageDown},
                        {"kich1", kInsert}, {"kdch1", kDelete}};
    for (const auto& key : kEditingKeys) add(key.name, KeyPress::Extended(key.scan));
    // kf1–kf12 are the function keys, kf13–kf24 the same with Shift (xterm's convention).
    for (int n = 1; n <= 24; ++n) {
        const std::string name = "kf" + std::to_string(n);
        const uint8_t scan = FunctionKeyScan(n <= 12 ? n : n - 12);
        add(name.c_str(), n <= 12 ? KeyPress::Extended(scan) : ModifiedKey(scan, kShift));
    }
    add("kcbt", KeyPress::Extended(0x0F, kShift));

    int colours = tigetnum("colors");
    description.colours = colours > 0 ? colours : 0;
    description.rgb = tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
    del_curterm(cur_term);
    return description;
}

}  // namespace console::terminal
