#pragma once
// The codes of a GIF image's data, packed from the least significant bit of each byte up, read
// through a 64-bit bit buffer. The data sub-blocks are copied a few kilobytes at a time into one
// contiguous run, so that most refills are a single eight-byte load whatever the sub-block
// boundaries. The data ends at the file's end or at the first sub-block of length 0; a code is
// read only when all of its bits are there.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "presentation/gif_reader.h"

class GifCodeReader {
public:
    explicit GifCodeReader(GifReader& file) : file_(file) {}
    GifCodeReader(const GifCodeReader&) = delete;
    GifCodeReader& operator=(const GifCodeReader&) = delete;

    // The next code of `width` bits (at most 12); false when the data ends before it.
    [[nodiscard]] bool Read(int width, int& code) {
        if (bit_count_ < width && !Refill(width)) return false;
        code = int(bits_ & ((uint64_t(1) << width) - 1));
        bits_ >>= width;
        bit_count_ -= width;
        return true;
    }

private:
    static constexpr size_t kRunBytes = 4096;
    static constexpr size_t kLoadBytes = 8;

    bool Refill(int width) {
        if (size_t(end_ - next_) < kLoadBytes && !data_ended_) Gather();
        if (size_t(end_ - next_) >= kLoadBytes) {
            // Whole bytes only: the buffer ends up holding 56 to 63 bits.
            uint64_t loaded = 0;
            std::memcpy(&loaded, next_, kLoadBytes);
            if constexpr (std::endian::native == std::endian::big)
                loaded = __builtin_bswap64(loaded);
            bits_ |= loaded << bit_count_;
            const int bytes = (63 - bit_count_) >> 3;
            next_ += bytes;
            bit_count_ += 8 * bytes;
        } else {
            while (bit_count_ <= 56 && next_ < end_) {
                bits_ |= uint64_t(*next_++) << bit_count_;
                bit_count_ += 8;
            }
        }
        return bit_count_ >= width;
    }

    // Moves the unread bytes to the front of the run and appends sub-block bytes behind them.
    void Gather() {
        const size_t kept = size_t(end_ - next_);
        std::memmove(run_.data(), next_, kept);
        uint8_t* fill = run_.data() + kept;
        uint8_t* const full = run_.data() + kRunBytes;
        while (fill < full && !data_ended_) {
            if (block_.empty()) {
                uint8_t length = 0;
                if (!file_.ReadByte(length) || length == 0) {
                    data_ended_ = true;
                    break;
                }
                // A sub-block cut short by the end of the file gives what it holds.
                block_ = file_.TakeUpTo(length);
                if (block_.empty()) {
                    data_ended_ = true;
                    break;
                }
            }
            const size_t taken = std::min(block_.size(), size_t(full - fill));
            std::memcpy(fill, block_.data(), taken);
            fill += taken;
            block_ = block_.subspan(taken);
        }
        next_ = run_.data();
        end_ = fill;
    }

    GifReader& file_;
    std::span<const uint8_t> block_;  // the unread part of the current sub-block
    bool data_ended_ = false;
    uint64_t bits_ = 0;
    int bit_count_ = 0;
    std::array<uint8_t, kRunBytes> run_;
    const uint8_t* next_ = run_.data();
    const uint8_t* end_ = run_.data();
};
