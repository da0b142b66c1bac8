#pragma once
// Turns the bytes a terminal sends into the keys a DOS program would have seen. A terminal
// reports function and editing keys as escape sequences, characters as UTF-8, and a press of
// Escape alone as a lone ESC byte, which only the silence after it tells apart from the start
// of a sequence: the decoder holds such a prefix until more bytes come or the caller says the
// input went quiet.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "console/keys.h"

namespace console::terminal {

struct DecodedInput {
    enum class Kind { Key, Break };  // Break: Ctrl+C
    Kind kind = Kind::Key;
    KeyPress key;
    bool operator==(const DecodedInput&) const = default;
};

// An escape sequence that the terminal's description names (terminfo), tried before the
// common xterm, VT and Linux-console ones.
struct KeySequence {
    std::string bytes;
    KeyPress key;
};

class KeyDecoder {
public:
    explicit KeyDecoder(std::vector<KeySequence> described = {});

    // Decodes what can be decoded; an incomplete sequence stays held for the next call.
    void Feed(std::span<const uint8_t> bytes, std::vector<DecodedInput>& out);
    // The input stayed quiet for the escape delay: a held Escape is a key of its own, and an
    // incomplete sequence is taken as the keys it is made of.
    void Flush(std::vector<DecodedInput>& out);
    // Bytes held waiting for the rest of a sequence.
    bool HasPending() const { return !held_.empty(); }
    const std::string& Pending() const { return held_; }
    bool InPaste() const { return in_paste_; }

private:
    enum class Step { Done, NeedMore };
    // Whether the rest of a sequence may still arrive, or the input went quiet (Flush) and what
    // is held is all there is.
    enum class MoreBytes { MayFollow, NoneComing };
    // Decodes one key from the front of held_, removing its bytes.
    Step DecodeOne(std::vector<DecodedInput>& out, MoreBytes more);
    Step DecodeEscape(std::vector<DecodedInput>& out, MoreBytes more);
    Step DecodePaste(std::vector<DecodedInput>& out);
    Step DecodeUtf8(std::vector<DecodedInput>& out, MoreBytes more);
    void EmitByte(uint8_t byte, std::vector<DecodedInput>& out);
    void Consume(size_t count) { held_.erase(0, count); }

    std::vector<KeySequence> described_;
    std::string held_;
    bool in_paste_ = false;
    bool last_was_cr_ = false;  // a line feed right after a carriage return is the same Enter
};

}  // namespace console::terminal
