// LZW decoding of a GIF image into the frame buffer. Codes grow from (minimum code size + 1) to
// 12 bits. The string table is never cleared: a clear code only resets the next free code and
// the code width, and older entries are overwritten as new codes come.
//
// Each entry keeps its string's length, its tail (the one to eight pixels after the string's
// last multiple of eight pixels) and its head (the code of the string before the tail), so a
// string is written backwards eight pixels a store. Strings are gathered in a run that goes to
// the screen at each row's end at the latest (gif_rows.h): decoding stops after the same code,
// with the same pixels stored, as it would putting one pixel at a time.
//
// The first code of the data and the code after a clear code start a run of codes: put as a
// pixel without any test, with no entry added. When such a code is not a literal, later strings
// may reach entries from before the clear, whose lengths no longer hold and whose chains may
// loop; from then on each string is collected pixel by pixel from its last pixel back, as the
// prefix and suffix of its entries say, on a stack of 4096 pixels.

#include "presentation/gif_lzw.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "presentation/gif_code_reader.h"

namespace {

constexpr int kTableEntries = 4096;
constexpr int kLargestCodeWidth = 12;

// A damaged table can chain its strings into a loop, and a huge image's data can go on for
// long; no picture for this screen puts anything like this many pixels, so decoding stops there
// instead of running on for minutes.
constexpr int64_t kPixelBudget = int64_t(1) << 26;

constexpr size_t kTailPixels = 8;
constexpr size_t kRunPixels = 4096;                   // gathered before they go to the screen
constexpr size_t kLongestString = kTableEntries + 1;  // a full stack and its first pixel

inline void StoreEight(uint8_t* to, uint64_t pixels) {
    if constexpr (std::endian::native == std::endian::big) pixels = __builtin_bswap64(pixels);
    std::memcpy(to, &pixels, kTailPixels);
}

struct StringTable {
    // For writing a string whole: pixel i of a tail is its byte i, the bytes above are 0.
    std::array<uint64_t, kTableEntries> tails;
    std::array<uint16_t, kTableEntries> lengths;
    std::array<uint16_t, kTableEntries> heads;
    // For collecting it pixel by pixel: its string without the last pixel, and that pixel.
    std::array<uint16_t, kTableEntries> prefix{};
    std::array<uint8_t, kTableEntries> suffix{};
};

}  // namespace

GifOutcome DecodeGifImageData(GifReader& file, int minimum_code_size,
                              const GifImagePlacement& image, std::span<uint8_t> frame) {
    GifRowCursor rows(image, frame);
    GifCodeReader codes(file);

    const int clear_code = 1 << minimum_code_size;
    const int end_code = clear_code + 1;
    const int first_free_code = clear_code + 2;
    const int start_code_width = minimum_code_size + 1;
    int next_free_code = first_free_code;
    int code_width = start_code_width;
    int widening_code = 1 << code_width;  // the next free code at which codes grow a bit

    StringTable table;
    for (int literal = 0; literal < first_free_code; ++literal) {
        table.tails[size_t(literal)] = uint8_t(literal);
        table.lengths[size_t(literal)] = 1;
        table.heads[size_t(literal)] = 0;
    }

    std::array<uint8_t, kRunPixels + kLongestString + kTailPixels> run_buffer;
    uint8_t* const run = run_buffer.data();
    uint8_t* out = run;  // where the next string goes
    int64_t pixels_put = 0;
    uint8_t* flush_at = run;
    // The run goes to the screen once it reaches the row's end or the pixel budget.
    auto set_flush_point = [&] {
        const int64_t limit = std::min<int64_t>(
            {int64_t(kRunPixels), int64_t(rows.LeftInRow()), kPixelBudget - pixels_put + 1});
        flush_at = run + limit;
    };
    auto put_run = [&] {
        rows.Put(run, size_t(out - run));
        pixels_put += out - run;
        out = run;
    };

    int previous_code = 0;
    uint8_t first_pixel = 0;  // of the string last decoded
    bool walk_pixel_by_pixel = false;
    std::array<uint8_t, kTableEntries> stack;

    auto reset = [&] {
        next_free_code = first_free_code;
        code_width = start_code_width;
        widening_code = 1 << code_width;
    };
    auto start_run_of_codes = [&](int code) {
        *out++ = uint8_t(code);
        first_pixel = uint8_t(code);
        previous_code = code;
        if (code >= first_free_code) walk_pixel_by_pixel = true;
    };
    // A clear code and the clear codes right after it, each a reset that draws nothing; then
    // the code that starts the run. False when the data ends first.
    auto clear_and_start = [&](int& code) {
        do {
            reset();
            if (!codes.Read(code_width, code)) return false;
        } while (code == clear_code);
        start_run_of_codes(code);
        return true;
    };
    // Once the image is whole, the data is read on only to tell an end code from more data.
    auto after_image = [&] {
        for (;;) {
            int code = 0;
            if (!codes.Read(code_width, code)) return GifOutcome::DataEnded;
            if (code == end_code) return GifOutcome::EndCode;
            if (code != clear_code) return GifOutcome::ImageFilled;
            reset();
        }
    };

    if (rows.ImageFilled()) return after_image();
    {
        int code = 0;
        if (!codes.Read(code_width, code)) return GifOutcome::DataEnded;
        if (code == end_code) return GifOutcome::EndCode;
        if (code != clear_code) {
            start_run_of_codes(code);
        } else {
            const bool started = clear_and_start(code);
            if (!started || code == end_code) {
                put_run();
                return started ? GifOutcome::EndCode : GifOutcome::DataEnded;
            }
        }
    }
    set_flush_point();

    for (;;) {
        if (out >= flush_at) {
            put_run();
            if (rows.ScreenFilled()) return GifOutcome::ScreenFilled;
            if (rows.ImageFilled()) return after_image();
            if (pixels_put > kPixelBudget) return GifOutcome::PixelBudgetSpent;
            set_flush_point();
        }

        int code = 0;
        if (!codes.Read(code_width, code)) {
            put_run();
            return GifOutcome::DataEnded;
        }

        size_t length = 0;
        const bool in_table = code < next_free_code && unsigned(code - clear_code) >= 2;
        if ((in_table || code == next_free_code) && !walk_pixel_by_pixel) [[likely]] {
            // A code equal to the next free code is the previous string and its first pixel.
            const int written = in_table ? code : previous_code;
            length = table.lengths[size_t(written)];
            size_t at = (length - 1) & ~(kTailPixels - 1);
            StoreEight(out + at, table.tails[size_t(written)]);
            for (int head = table.heads[size_t(written)]; at > 0;
                 head = table.heads[size_t(head)]) {
                at -= kTailPixels;
                StoreEight(out + at, table.tails[size_t(head)]);
            }
            if (!in_table) out[length++] = out[0];
            first_pixel = out[0];

            if (next_free_code < kTableEntries) {
                const size_t entry = size_t(next_free_code);
                const size_t before = size_t(previous_code);
                const unsigned before_length = table.lengths[before];
                const unsigned tail_used = before_length % kTailPixels;
                table.lengths[entry] = uint16_t(before_length + 1);
                table.tails[entry] = tail_used == 0 ? uint64_t(first_pixel)
                                                    : table.tails[before] | uint64_t(first_pixel)
                                                                                << (8 * tail_used);
                table.heads[entry] = tail_used == 0 ? uint16_t(previous_code) : table.heads[before];
                table.prefix[entry] = uint16_t(previous_code);
                table.suffix[entry] = first_pixel;
            }
        } else if (in_table || code == next_free_code) {
            int current = in_table ? code : previous_code;
            size_t top = kTableEntries;
            if (!in_table) stack[--top] = first_pixel;
            while (current >= first_free_code) {
                if (top == 0) {
                    put_run();
                    return GifOutcome::StringTooLong;
                }
                stack[--top] = table.suffix[size_t(current)];
                current = table.prefix[size_t(current)];
            }
            out[0] = uint8_t(current);
            std::memcpy(out + 1, stack.data() + top, kTableEntries - top);
            length = kTableEntries - top + 1;
            first_pixel = out[0];
            if (next_free_code < kTableEntries) {
                table.prefix[size_t(next_free_code)] = uint16_t(previous_code);
                table.suffix[size_t(next_free_code)] = first_pixel;
            }
        } else if (code == clear_code) {
            const bool started = clear_and_start(code);
            if (!started || code == end_code) {
                put_run();
                return started ? GifOutcome::EndCode : GifOutcome::DataEnded;
            }
            continue;
        } else {
            put_run();
            return code == end_code ? GifOutcome::EndCode : GifOutcome::BadCode;
        }

        if (next_free_code < kTableEntries) {
            ++next_free_code;
            if (next_free_code >= widening_code && code_width < kLargestCodeWidth) {
                ++code_width;
                widening_code <<= 1;
            }
        }
        previous_code = code;
        out += length;
    }
}
