#include "console/backends/terminal/key_decoder.h"

#include <algorithm>

#include "console/backends/terminal/key_sequences.h"
#include "cp850/cp850.h"

namespace console::terminal {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";
// A control sequence longer than this is noise, not a key.
constexpr size_t kMaxSequence = 32;
// A terminal's string report longer than this is not one (kitty's answer takes 12 bytes, a
// colour report 25): keys typed after an ESC are not held back for longer.
constexpr size_t kMaxReport = 32;

DecodedInput Key(KeyPress key) { return {DecodedInput::Kind::Key, key}; }

// The CP850 key of a character beyond ASCII; characters CP850 lacks, and the pictures of
// control codes, give no key.
std::optional<uint8_t> Cp850Key(char32_t c) {
    std::optional<uint8_t> code = cp850::FromUnicode(c);
    if (!code || *code < 128) return std::nullopt;
    return code;
}

}  // namespace

KeyDecoder::KeyDecoder(std::vector<KeySequence> described) : described_(std::move(described)) {
    // Only sequences that start with ESC need the decoder's help; single bytes decode alike
    // on every terminal. The longest first, so that a longer sequence wins over its prefix.
    std::erase_if(described_, [](const KeySequence& s) {
        return s.bytes.size() < 2 || uint8_t(s.bytes[0]) != kEsc;
    });
    std::stable_sort(
        described_.begin(), described_.end(),
        [](const KeySequence& a, const KeySequence& b) { return a.bytes.size() > b.bytes.size(); });
}

void KeyDecoder::Feed(std::span<const uint8_t> bytes, std::vector<DecodedInput>& out) {
    held_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    while (!held_.empty() && DecodeOne(out, MoreBytes::MayFollow) == Step::Done) {
    }
}

void KeyDecoder::Flush(std::vector<DecodedInput>& out) {
    while (!held_.empty()) {
        if (DecodeOne(out, MoreBytes::NoneComing) == Step::NeedMore)
            break;  // only a paste waits past the delay
    }
}

KeyDecoder::Step KeyDecoder::DecodeOne(std::vector<DecodedInput>& out, MoreBytes more) {
    if (in_paste_) return DecodePaste(out);
    uint8_t lead = uint8_t(held_[0]);
    if (lead == kEsc) return DecodeEscape(out, more);
    if (lead >= 0x80) return DecodeUtf8(out, more);
    Consume(1);
    EmitByte(lead, out);
    return Step::Done;
}

void KeyDecoder::EmitByte(uint8_t byte, std::vector<DecodedInput>& out) {
    bool after_cr = last_was_cr_;
    last_was_cr_ = byte == '\r';
    switch (byte) {
        case 0:
            return;  // Ctrl+Space: no key on a PC
        case 3:
            out.push_back({DecodedInput::Kind::Break, {}});
            return;
        case '\r':
            out.push_back(Key(KeyPress::Character(keys::kEnter)));
            return;
        case '\n':
            if (!after_cr) out.push_back(Key(KeyPress::Character(keys::kEnter)));
            return;
        case 8:
        case 127:
            out.push_back(Key(KeyPress::Character(keys::kBackspace)));
            return;
        case '\t':
            out.push_back(Key(KeyPress::Character(keys::kTab)));
            return;
        case kEsc:
            out.push_back(Key(KeyPress::Character(keys::kEscape)));
            return;
        default:
            out.push_back(Key(KeyPress::Character(byte, byte < 32 ? keys::kCtrl : keys::kNone)));
            return;
    }
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::vector<DecodedInput>& out, MoreBytes more) {
    const bool quiet = more == MoreBytes::NoneComing;
    const std::string_view held = held_;
    auto escape_alone = [&] {
        Consume(1);
        EmitByte(kEsc, out);
        return Step::Done;
    };
    // Sequences of the terminal's own description come first.
    for (const KeySequence& sequence : described_) {
        if (held.starts_with(sequence.bytes)) {
            Consume(sequence.bytes.size());
            last_was_cr_ = false;
            out.push_back(Key(sequence.key));
            return Step::Done;
        }
    }
    bool described_prefix =
        std::any_of(described_.begin(), described_.end(),
                    [&](const KeySequence& s) { return s.bytes.starts_with(held); });
    if (held.size() == 1) return quiet ? escape_alone() : Step::NeedMore;
    if (described_prefix && !quiet) return Step::NeedMore;

    const uint8_t second = uint8_t(held[1]);
    if (second == '[') {
        if (held.starts_with(kPasteStart)) {
            Consume(kPasteStart.size());
            in_paste_ = true;
            return Step::Done;
        }
        // ESC [ [ letter: the Linux console's F1 to F5.
        if (held.size() >= 3 && held[2] == '[') {
            if (held.size() == 3) return quiet ? escape_alone() : Step::NeedMore;
            std::optional<KeyPress> key = KeyForLinuxFunction(held[3]);
            Consume(4);
            if (key) out.push_back(Key(*key));
            last_was_cr_ = false;
            return Step::Done;
        }
        // ESC [ parameters (0x30–0x3F) intermediates (0x20–0x2F) final (0x40–0x7E).
        size_t end = 2;
        while (end < held.size() && uint8_t(held[end]) >= 0x20 && uint8_t(held[end]) <= 0x3F) ++end;
        if (end == held.size()) {
            if (quiet || held.size() > kMaxSequence) return escape_alone();
            return Step::NeedMore;
        }
        const uint8_t final_byte = uint8_t(held[end]);
        if (final_byte < 0x40 || final_byte > 0x7E) return escape_alone();
        std::optional<KeyPress> key = KeyForCsi(held.substr(2, end - 2), char(final_byte));
        Consume(end + 1);
        last_was_cr_ = false;
        if (key) out.push_back(Key(*key));
        return Step::Done;
    }
    if (second == 'O') {
        if (held.size() == 2) return quiet ? escape_alone() : Step::NeedMore;
        std::optional<KeyPress> key = KeyForSs3(held[2]);
        if (!key) return escape_alone();
        Consume(3);
        last_was_cr_ = false;
        out.push_back(Key(*key));
        return Step::Done;
    }
    // A terminal's report as a string (kitty's graphics answer after its wait ran out, a
    // colour report): no key, dropped whole. Alt with _ or ] makes no PC key either.
    if (second == '_' || second == ']') {
        const size_t st = held.find("\x1b\\", 2);
        const size_t bel = second == ']' ? held.find('\a', 2) : std::string_view::npos;
        const size_t end = std::min(st == std::string_view::npos ? st : st + 2,
                                    bel == std::string_view::npos ? bel : bel + 1);
        if (end == std::string_view::npos) {
            if (quiet || held.size() > kMaxReport) return escape_alone();
            return Step::NeedMore;
        }
        Consume(end);
        last_was_cr_ = false;
        return Step::Done;
    }
    // ESC and a printable key together: the key with Alt held.
    if (second >= 0x20 && second < 0x7F) {
        if (std::optional<KeyPress> key = AltKey(second)) {
            Consume(2);
            last_was_cr_ = false;
            out.push_back(Key(*key));
            return Step::Done;
        }
    }
    return escape_alone();
}

KeyDecoder::Step KeyDecoder::DecodeUtf8(std::vector<DecodedInput>& out, MoreBytes more) {
    const size_t length = cp850::Utf8SequenceLength(uint8_t(held_[0]));
    if (length == 0) {
        Consume(1);  // a stray continuation byte or an invalid lead
        return Step::Done;
    }
    if (held_.size() < length) {
        if (more == MoreBytes::MayFollow) return Step::NeedMore;
        Consume(1);  // the rest never came
        return Step::Done;
    }
    size_t pos = 0;
    char32_t c = cp850::DecodeUtf8(std::string_view(held_).substr(0, length), pos);
    Consume(std::max<size_t>(pos, 1));
    last_was_cr_ = false;
    if (c == U'\uFFFD') return Step::Done;
    if (std::optional<uint8_t> code = Cp850Key(c)) out.push_back(Key(KeyPress::Character(*code)));
    return Step::Done;
}

// Pasted text arrives as the keys that would type it; no byte of it is taken as a command, so
// a pasted ESC or ^C does nothing.
KeyDecoder::Step KeyDecoder::DecodePaste(std::vector<DecodedInput>& out) {
    size_t end = held_.find(kPasteEnd);
    size_t usable = end;
    if (end == std::string::npos) {
        // Keep back a tail that could be the start of the end marker.
        usable = held_.size();
        for (size_t keep = std::min(held_.size(), kPasteEnd.size() - 1); keep > 0; --keep) {
            if (kPasteEnd.starts_with(std::string_view(held_).substr(held_.size() - keep))) {
                usable = held_.size() - keep;
                break;
            }
        }
    }
    size_t pos = 0;
    while (pos < usable) {
        const uint8_t byte = uint8_t(held_[pos]);
        if (byte >= 0x80) {
            const size_t length = cp850::Utf8SequenceLength(byte);
            if (length > 1 && pos + length > usable && end == std::string::npos)
                break;  // the rest comes later
            char32_t c = U'\uFFFD';
            if (length > 1 && pos + length <= usable) {
                size_t inner = 0;
                c = cp850::DecodeUtf8(std::string_view(held_).substr(pos, length), inner);
            }
            pos += c != U'\uFFFD' ? length : 1;
            last_was_cr_ = false;
            if (std::optional<uint8_t> code = Cp850Key(c))
                out.push_back(Key(KeyPress::Character(*code)));
            continue;
        }
        ++pos;
        if (byte == '\r' || byte == '\n' || byte == '\t' || byte >= 0x20) {
            EmitByte(byte == 0x7F ? uint8_t(0) : byte, out);
        } else {
            last_was_cr_ = false;
        }
    }
    Consume(pos);
    if (end == std::string::npos) return Step::NeedMore;
    Consume(kPasteEnd.size());
    in_paste_ = false;
    return Step::Done;
}

}  // namespace console::terminal
