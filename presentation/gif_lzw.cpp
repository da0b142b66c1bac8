// LZW decoding of a GIF image into the frame buffer. Codes are packed from the least significant
// bit of each data byte up and grow from (minimum code size + 1) to 12 bits. The string table
// (prefix and suffix) is never cleared: a clear code only resets the next free code and the
// code width, and older entries are overwritten as new codes come. A string is collected on a
// pixel stack from its last pixel back to its first and then put in order.
//
// Every pixel is one byte store at row base + x, clipped to the screen; the rows follow the
// file's order, the four interlace passes included. Decoding ends at the end code, when a row
// starts below the screen, at a code above the next free code, or when the data runs out.

#include "presentation/gif_lzw.h"

#include <array>
#include <bit>
#include <cmath>

namespace {

constexpr int kTableEntries = 4096;
constexpr int kLargestCodeWidth = 12;

// A damaged table can chain its strings into a loop; no sound file puts anything like this many
// pixels before its screen is full, so decoding stops there instead of running on for minutes.
constexpr int64_t kPixelBudget = int64_t(1) << 26;

struct PowerTables {
    std::array<int32_t, 12> powers_of_two{};  // 2^0 to 2^11
    std::array<int32_t, 9> shift_divisors{};  // by bits left 1 to 8: 2^(8 - bits left)
};

// Filled once, by raising 2.0 in floating point; every result is exact.
const PowerTables& Powers() {
    static const PowerTables tables = [] {
        PowerTables t;
        for (int i = 0; i < 12; ++i) t.powers_of_two[i] = int32_t(std::lround(std::pow(2.0, i)));
        for (int bits_left = 1; bits_left <= 8; ++bits_left)
            t.shift_divisors[bits_left] = int32_t(std::lround(std::pow(2.0, 8 - bits_left)));
        return t;
    }();
    return tables;
}

// The data sub-blocks of the image, one at a time, strictly forward.
class SubBlockStream {
public:
    explicit SubBlockStream(GifReader& file) : file_(file) {}

    // False when the file ends or a sub-block of length 0 comes before the end code.
    [[nodiscard]] bool ReadDataByte(uint8_t& value) {
        if (position_ >= block_.size() && !StartSubBlock()) return false;
        value = block_[position_++];
        return true;
    }

    // For the quick path of reading a code: the unread bytes of the current sub-block.
    size_t BytesLeftInBlock() const { return block_.size() - position_; }
    const uint8_t* NextBytes() const { return block_.data() + position_; }
    void Skip(size_t count) { position_ += count; }

private:
    bool StartSubBlock() {
        uint8_t length = 0;
        if (!file_.ReadByte(length) || length == 0) return false;
        // A sub-block cut short by the end of the file gives what it holds.
        block_ = file_.TakeUpTo(length);
        position_ = 0;
        return !block_.empty();
    }

    GifReader& file_;
    std::span<const uint8_t> block_;
    size_t position_ = 0;
};

}  // namespace

GifOutcome DecodeGifImageData(GifReader& file, int minimum_code_size,
                              const GifImagePlacement& image, std::span<uint8_t> frame) {
    const PowerTables& tables = Powers();
    const int32_t* powers = tables.powers_of_two.data();
    const int32_t* divisors = tables.shift_divisors.data();

    // The prefix and suffix tables side by side, so that one load serves each step of a walk.
    struct StringEntry {
        int16_t prefix;
        uint8_t suffix;
    };
    std::array<StringEntry, kTableEntries> table{};
    // The pixel stack fills from its end down, which leaves a string in the order it is put.
    std::array<uint8_t, kTableEntries> stack;

    const int clear_code = powers[minimum_code_size];
    const int end_code = clear_code + 1;
    const int first_free_code = clear_code + 2;
    const int start_code_width = minimum_code_size + 1;
    const int start_code_mask = 2 * clear_code - 1;
    int next_free_code = first_free_code;
    int code_width = start_code_width;
    int code_mask = start_code_mask;

    SubBlockStream data(file);
    int bits_left = 0;
    uint8_t last_data_byte = 0;

    int16_t x = image.left, y = image.top;
    int32_t row_base = kScreenWidth * int32_t(y);
    int pass = 0, row_step = 8;
    bool finished = false;
    uint8_t* pixels = frame.data();
    int64_t pixels_put = 0;

    auto read_code = [&](int& code) -> bool {
        // Within a sub-block the bytes a code takes (none, one or two) are known beforehand:
        // the same bits and the same bytes as the steps below, without their loop.
        if (data.BytesLeftInBlock() >= 2) {
            const uint8_t* next = data.NextBytes();
            uint32_t accumulator =
                bits_left == 0
                    ? 0u
                    : uint32_t(last_data_byte) >> std::countr_zero(uint32_t(divisors[bits_left]));
            accumulator |=
                (uint32_t(next[0]) | uint32_t(next[1]) << 8) * uint32_t(powers[bits_left]);
            const int bytes_taken = (code_width - bits_left + 7) >> 3;
            last_data_byte = bytes_taken > 0 ? next[bytes_taken - 1] : last_data_byte;
            data.Skip(size_t(bytes_taken));
            bits_left += 8 * bytes_taken - code_width;
            code = int(accumulator & uint32_t(code_mask));
            return true;
        }
        if (bits_left == 0) {
            if (!data.ReadDataByte(last_data_byte)) return false;
            bits_left = 8;
        }
        // Dividing by a power of two of the table is a shift by its exponent; a division
        // instruction per code would cost more than the rest of the code's work.
        uint32_t accumulator =
            uint32_t(last_data_byte) >> std::countr_zero(uint32_t(divisors[bits_left]));
        while (code_width > bits_left) {
            if (!data.ReadDataByte(last_data_byte)) return false;
            accumulator |= uint32_t(last_data_byte * powers[bits_left]);
            bits_left += 8;
        }
        bits_left -= code_width;
        code = int(accumulator & uint32_t(code_mask));
        return true;
    };

    auto start_next_row = [&] {
        if (image.interlaced) {
            y = int16_t(y + row_step);
            if (y >= image.bottom && pass < 4) {
                ++pass;
                if (pass == 1)
                    y = int16_t(image.top + 4), row_step = 8;
                else if (pass == 2)
                    y = int16_t(image.top + 2), row_step = 4;
                else if (pass == 3)
                    y = int16_t(image.top + 1), row_step = 2;
            }
        } else {
            y = int16_t(y + 1);
        }
        x = image.left;
        row_base = kScreenWidth * int32_t(y);
        finished = y > kScreenHeight - 1;
    };

    auto put_pixel = [&](int value) {
        // Negative positions turn into large unsigned ones and are dropped with the rest.
        if (uint16_t(x) < kScreenWidth && uint16_t(y) < kScreenHeight)
            pixels[row_base + x] = uint8_t(value);
        x = int16_t(x + 1);
        if (x == image.right) start_next_row();
    };

    // A string that lies wholly on the screen and ends at or before its row's end is written
    // straight into the frame buffer from its last pixel back, while its chain is walked: the
    // same stores and the same row change as putting it pixel by pixel from the stack. The
    // string lengths that make this possible are kept beside the table; they hold as long as no
    // chain can reach an entry left over from before a clear, which only the untested code after
    // a clear can do.
    std::array<uint16_t, kTableEntries> lengths;
    for (int i = 0; i < kTableEntries; ++i) lengths[size_t(i)] = i < first_free_code ? 1 : 2;
    bool lengths_hold = true;

    auto put_straight = [&](int code, bool repeats_first_pixel, int length, int& first) -> bool {
        const int end_x = x + length;
        if (!(uint16_t(y) < kScreenHeight && x >= 0 && end_x <= kScreenWidth &&
              end_x <= image.right))
            return false;
        uint8_t* out = pixels + row_base + x;
        int i = length - 1, current = code;
        if (repeats_first_pixel) out[i--] = uint8_t(first);
        for (; i > 1; i -= 2) {
            const StringEntry last = table[size_t(current)];
            const StringEntry before = table[size_t(last.prefix)];
            out[i] = last.suffix;
            out[i - 1] = before.suffix;
            current = before.prefix;
        }
        if (i == 1) {
            out[1] = table[size_t(current)].suffix;
            current = table[size_t(current)].prefix;
        }
        out[0] = uint8_t(current);
        first = current;
        x = int16_t(end_x);
        if (x == image.right) start_next_row();
        return true;
    };

    int previous_code = 0;
    int first_pixel = 0;
    for (;;) {
        int code = 0;
        if (!read_code(code)) return GifOutcome::DataEnded;
        if (code == end_code) return GifOutcome::EndCode;

        if (code == clear_code) {
            next_free_code = first_free_code;
            code_width = start_code_width;
            code_mask = start_code_mask;
            if (!read_code(code)) return GifOutcome::DataEnded;
            previous_code = first_pixel = code;
            if (code >= first_free_code) lengths_hold = false;
            put_pixel(code);
            ++pixels_put;
            if (code == end_code) return GifOutcome::EndCode;
        } else {
            if (code > next_free_code) return GifOutcome::BadCode;
            // A code equal to the next free code is the previous string and its first pixel.
            const bool repeats = code == next_free_code;
            const int walk_from = repeats ? previous_code : code;
            const int length = lengths[size_t(walk_from)] + (repeats ? 1 : 0);
            if (lengths_hold && put_straight(walk_from, repeats, length, first_pixel)) {
                pixels_put += length;
            } else {
                int current = walk_from;
                int top = kTableEntries;
                if (repeats) stack[--top] = uint8_t(first_pixel);
                while (current >= first_free_code) {
                    if (top == 0) return GifOutcome::StringTooLong;
                    stack[--top] = table[size_t(current)].suffix;
                    current = table[size_t(current)].prefix;
                }
                first_pixel = current;
                put_pixel(first_pixel);
                for (int i = top; i < kTableEntries; ++i) put_pixel(stack[size_t(i)]);
                pixels_put += kTableEntries - top + 1;
            }

            if (next_free_code < kTableEntries) {
                table[size_t(next_free_code)] = {int16_t(previous_code), uint8_t(first_pixel)};
                lengths[size_t(next_free_code)] = uint16_t(lengths[size_t(previous_code)] + 1);
                ++next_free_code;
                if (next_free_code > code_mask && code_width < kLargestCodeWidth) {
                    ++code_width;
                    code_mask = 2 * code_mask + 1;
                }
            }
            previous_code = code;
        }
        if (finished) return GifOutcome::ScreenFilled;
        if (pixels_put > kPixelBudget) return GifOutcome::PixelBudgetSpent;
    }
}
