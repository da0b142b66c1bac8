#include "console/backends/headless/key_script.h"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "cp850/cp850.h"

namespace console {

namespace {

constexpr double kLongestWaitSeconds = 100.0 * 366 * 24 * 60 * 60;

}  // namespace

std::optional<KeyPress> NamedKey(const std::string& name) {
    static const std::map<std::string, KeyPress> kNames = {
        {"ESC", KeyPress::Character(keys::kEscape)},
        {"ENTER", KeyPress::Character(keys::kEnter)},
        {"TAB", KeyPress::Character(keys::kTab)},
        {"BKSP", KeyPress::Character(keys::kBackspace)},
        {"SPACE", KeyPress::Character(' ')},
        {"LBRACE", KeyPress::Character('{')},
        {"UP", KeyPress::Extended(keys::kUp)},
        {"DOWN", KeyPress::Extended(keys::kDown)},
        {"LEFT", KeyPress::Extended(keys::kLeft)},
        {"RIGHT", KeyPress::Extended(keys::kRight)},
        {"HOME", KeyPress::Extended(keys::kHome)},
        {"END", KeyPress::Extended(keys::kEnd)},
        {"PGUP", KeyPress::Extended(keys::kPageUp)},
        {"PGDN", KeyPress::Extended(keys::kPageDown)},
        {"INS", KeyPress::Extended(keys::kInsert)},
        {"DEL", KeyPress::Extended(keys::kDelete)},
    };
    if (auto it = kNames.find(name); it != kNames.end()) return it->second;
    if (name.size() >= 2 && name[0] == 'F') {
        char* end = nullptr;
        long n = std::strtol(name.c_str() + 1, &end, 10);
        if (*end == '\0' && n >= 1 && n <= 12)
            return KeyPress::Extended(keys::FunctionKeyScan(int(n)));
    }
    return std::nullopt;
}

std::optional<char> KeyScript::Byte() { return read_byte_(); }

std::optional<ScriptKey> KeyScript::Next() {
    ScriptKey next;
    for (;;) {
        auto byte = Byte();
        if (!byte) return std::nullopt;
        char c = *byte;
        if (c == '\r') continue;  // scripts written with CR LF lines
        if (c == '\n') {
            next.key = KeyPress::Character(keys::kEnter);
            next.text += "{ENTER}";
            return next;
        }
        if (c != '{') {
            // A UTF-8 character: its lead byte tells how many continuation bytes follow; a
            // byte that can't lead one stands alone.
            std::string utf8(1, c);
            const size_t length = cp850::Utf8SequenceLength(uint8_t(c));
            for (size_t i = 1; i < length; ++i)
                if (auto more = Byte()) utf8 += *more;
            size_t pos = 0;
            auto code = cp850::FromUnicode(cp850::DecodeUtf8(utf8, pos));
            if (!code) {
                std::fprintf(
                    stderr,
                    "guion de teclas: \"%s\" no existe en la página de códigos 850; se omite\n",
                    utf8.c_str());
                continue;
            }
            next.key = KeyPress::Character(*code);
            next.text += *code == '{' ? "{LBRACE}" : utf8;
            return next;
        }
        std::string name;
        for (;;) {
            auto more = Byte();
            if (!more || *more == '}' || name.size() > 40) break;
            name += *more;
        }
        if (name.rfind("WAIT", 0) == 0) {
            char* end = nullptr;
            double seconds = std::strtod(name.c_str() + 4, &end);
            // An endless or absurdly long wait would push the DOS clock past any date it can show.
            // The bound holds for all the waits before one key, so that what a chained program is
            // handed of them (one {WAIT}) is taken again.
            if (end != name.c_str() + 4 && seconds >= 0 &&
                next.wait_before + seconds <= kLongestWaitSeconds) {
                next.wait_before += seconds;
                next.text += "{" + name + "}";
                continue;
            }
        }
        if (auto key = NamedKey(name)) {
            next.key = *key;
            next.text += "{" + name + "}";
            return next;
        }
        std::fprintf(stderr, "guion de teclas: {%s} no es una tecla conocida; se omite\n",
                     name.c_str());
    }
}

}  // namespace console
