// Key scripts of headless runs through console::KeyScript. Beyond what the sanitizers catch:
// every {WAIT} is a finite, non-negative time, and the text a key keeps for the next program of
// the suite reads back as that same key after that same wait.

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "console/backends/headless/key_script.h"

namespace {

console::KeyScript ScriptOver(std::string_view bytes, size_t& position) {
    return console::KeyScript([bytes, &position]() -> std::optional<char> {
        if (position >= bytes.size()) return std::nullopt;
        return bytes[position++];
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t position = 0;
    console::KeyScript script = ScriptOver(bytes, position);
    size_t keys = 0;
    while (std::optional<console::ScriptKey> key = script.Next()) {
        if (++keys > size) std::abort();  // every key takes at least one byte
        if (!std::isfinite(key->wait_before) || key->wait_before < 0) std::abort();
        size_t again_position = 0;
        console::KeyScript again = ScriptOver(key->text, again_position);
        std::optional<console::ScriptKey> reread = again.Next();
        if (!reread || !(reread->key == key->key) || reread->wait_before != key->wait_before)
            std::abort();
        if (again.Next()) std::abort();
    }
    return 0;
}
