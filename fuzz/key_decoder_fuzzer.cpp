// Terminal input through the terminal backend's key decoder, cut into reads of any size with
// silences (the escape delay) in between, against a terminal description that may hold any
// sequence. Every key takes at least one byte, no key is empty, and the decoder never holds
// more than one unfinished sequence.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>

#include "console/backends/terminal/key_decoder.h"

using console::terminal::DecodedInput;
using console::terminal::KeyDecoder;
using console::terminal::KeySequence;

namespace {

void CheckKeys(const std::vector<DecodedInput>& out, size_t from) {
    for (size_t i = from; i < out.size(); ++i) {
        const DecodedInput& input = out[i];
        if (input.kind == DecodedInput::Kind::Key && input.key.code == 0 && input.key.scan == 0)
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    std::vector<KeySequence> described = {
        {"\x1bOP", KeyPress::Extended(keys::kF1)},
        {"\x1b[H", KeyPress::Extended(keys::kHome)},
        {"\x1b[[A", KeyPress::Extended(keys::kF1)},
    };
    const std::string own = input.ConsumeRandomLengthString(24);
    described.push_back(
        {"\x1b" + own, KeyPress::Extended(input.ConsumeIntegralInRange<uint8_t>(1, 0x90))});
    size_t longest = 0;
    for (const KeySequence& s : described) longest = std::max(longest, s.bytes.size());

    KeyDecoder decoder(described);
    std::vector<DecodedInput> out;
    size_t fed = 0;
    while (input.remaining_bytes() > 0) {
        const bool quiet_after = input.ConsumeBool();
        std::vector<uint8_t> read =
            input.ConsumeBytes<uint8_t>(input.ConsumeIntegralInRange(1, 16));
        size_t before = out.size();
        decoder.Feed(read, out);
        fed += read.size();
        // One unfinished sequence at most: a described one, a control sequence or a paste's tail.
        if (decoder.Pending().size() > std::max<size_t>(longest, 40)) std::abort();
        if (quiet_after) {
            decoder.Flush(out);
            if (decoder.HasPending() && !decoder.InPaste()) std::abort();
        }
        CheckKeys(out, before);
    }
    size_t before = out.size();
    decoder.Flush(out);
    CheckKeys(out, before);
    if (decoder.HasPending() && !decoder.InPaste()) std::abort();
    if (out.size() > fed) std::abort();
    return 0;
}
