#pragma once
// Forward reading of a GIF file's bytes with every bound checked: a read past the end fails
// and leaves the position at the end.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

class GifReader {
public:
    explicit GifReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    [[nodiscard]] bool ReadByte(uint8_t& value) {
        if (position_ >= bytes_.size()) return false;
        value = bytes_[position_++];
        return true;
    }
    // A little-endian word, taken as signed.
    [[nodiscard]] bool ReadWord(int16_t& value) {
        if (bytes_.size() - position_ < 2) return Exhaust();
        value = int16_t(bytes_[position_] | (bytes_[position_ + 1] << 8));
        position_ += 2;
        return true;
    }
    [[nodiscard]] bool Skip(size_t count) {
        if (bytes_.size() - position_ < count) return Exhaust();
        position_ += count;
        return true;
    }
    // Up to `count` bytes from the position on, fewer at the end of the file.
    std::span<const uint8_t> TakeUpTo(size_t count) {
        size_t taken = std::min(count, bytes_.size() - position_);
        auto part = bytes_.subspan(position_, taken);
        position_ += taken;
        return part;
    }

private:
    bool Exhaust() {
        position_ = bytes_.size();
        return false;
    }
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};
