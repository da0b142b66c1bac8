// Hand-made streams for the cases where this decoder's rules differ from giflib's judgement,
// the refusals, and the damaged streams that must stop without reading outside any buffer.
// Image 8×2 at (10, 20) unless said; minimum code size 2: clear 4, end 5, first free 6, codes
// start 3 bits wide.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gif_builder.h"
#include "gif_test_support.h"
#include "presentation/gif_decoder.h"

namespace {

constexpr int kClear = 4, kEnd = 5;
// The second entry added makes codes 4 bits wide.
constexpr std::initializer_list<std::pair<int, int>> kTwoBytesOfCodes = {
    {kClear, 3}, {1, 3}, {2, 3}, {3, 3}, {1, 4}};

struct StreamCase {
    std::string name;
    std::vector<uint8_t> file;
    GifOutcome outcome;
    std::vector<int> first_row;  // pixels of row 20 from x 10 on; -1: still the background
};

uint8_t PixelAt(const FakeVga& vga, int x, int y) { return vga.frame[size_t(y * 320 + x)]; }

std::vector<uint8_t> Stream(std::initializer_list<std::pair<int, int>> codes,
                            bool terminate = true) {
    return GifBuilder(4, /*background=*/3)
        .Image(10, 20, 8, 2, 0, 2)
        .Codes(codes, terminate)
        .Trailer()
        .bytes();
}

std::vector<StreamCase> Cases() {
    std::vector<StreamCase> cases;
    cases.push_back({"ordinary",
                     Stream({{kClear, 3}, {1, 3}, {2, 3}, {6, 3}, {kEnd, 4}}),
                     GifOutcome::EndCode,
                     {1, 2, 1, 2, -1}});
    // Without a leading clear the first code is a plain first code that adds no entry, so the
    // next free code is still 6 and repeats it: "1 1". (Taken as an ordinary code after a
    // previous code 0, it would have made entry 6 "0 1".)
    cases.push_back({"no_leading_clear",
                     Stream({{1, 3}, {6, 3}, {kEnd, 3}}),
                     GifOutcome::EndCode,
                     {1, 1, 1, -1}});
    // The code after a clear is put as it is: the end code's value 5 becomes a pixel.
    cases.push_back(
        {"clear_then_end", Stream({{kClear, 3}, {kEnd, 3}}), GifOutcome::EndCode, {5, -1}});
    // A code equal to the next free code repeats the last string's first pixel.
    cases.push_back({"code_equal_to_next_free",
                     Stream({{kClear, 3}, {1, 3}, {6, 3}, {kEnd, 3}}),
                     GifOutcome::EndCode,
                     {1, 1, 1, -1}});
    cases.push_back({"code_above_next_free",
                     Stream({{kClear, 3}, {1, 3}, {7, 3}, {2, 3}, {kEnd, 3}}),
                     GifOutcome::BadCode,
                     {1, -1}});
    // The data ends (no terminator, no trailer) before any end code. These codes fill exactly
    // two bytes, so no padding bits are read as codes.
    cases.push_back(
        {"truncated",
         GifBuilder(4, 3).Image(10, 20, 8, 2, 0, 2).Codes(kTwoBytesOfCodes, false).bytes(),
         GifOutcome::DataEnded,
         {1, 2, 3, 1, -1}});
    // The terminating sub-block comes where more codes were due.
    cases.push_back({"zero_length_sub_block",
                     Stream(kTwoBytesOfCodes),
                     GifOutcome::DataEnded,
                     {1, 2, 3, 1, -1}});
    // A sub-block that announces more bytes than the file holds gives what it has.
    {
        std::vector<uint8_t> file = Stream(kTwoBytesOfCodes, false);
        file.pop_back();              // the trailer
        file[file.size() - 3] = 200;  // the sub-block length
        cases.push_back(
            {"sub_block_longer_than_file", file, GifOutcome::DataEnded, {1, 2, 3, 1, -1}});
    }
    // A minimum code size of 12 needs a table beyond 2^11: only palette and background.
    cases.push_back({"code_size_12",
                     GifBuilder(4, 3).Image(10, 20, 8, 2, 0, 12).Codes({{4096, 13}}).bytes(),
                     GifOutcome::CodeSizeTooLarge,
                     {-1, -1}});
    cases.push_back(
        {"file_ends_in_header", GifBuilder(4, 3).bytes(), GifOutcome::HeaderEnded, {-2}});
    // After a clear, an untested code 6 and the code 6 that follows it make entry 6 its own
    // prefix: the next 6 would collect pixels forever.
    cases.push_back({"string_loop",
                     Stream({{kClear, 3}, {6, 3}, {6, 3}, {6, 3}, {kEnd, 3}}),
                     GifOutcome::StringTooLong,
                     {6, 0, 0, 6, -1}});
    return cases;
}

class GifStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(GifStreamTest, DrawsWhatTheRulesGive) {
    const StreamCase& c = GetParam();
    FakeVga vga;
    EXPECT_EQ(DecodeGifPicture(c.file, vga), c.outcome);
    if (c.first_row == std::vector<int>{-2}) {
        EXPECT_EQ(vga.fills, 0);
        return;
    }
    EXPECT_EQ(vga.fills, 1);
    for (size_t i = 0; i < c.first_row.size(); ++i) {
        int expected = c.first_row[i] < 0 ? 3 : c.first_row[i];
        EXPECT_EQ(PixelAt(vga, 10 + int(i), 20), expected) << "x " << 10 + i;
    }
}

INSTANTIATE_TEST_SUITE_P(Streams, GifStreamTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return info.param.name; });

struct RefusalCase {
    std::string name;
    std::vector<uint8_t> file;
    GifOutcome outcome;
};

class GifRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(GifRefusalTest, RefusesBeforeTouchingTheDacOrTheScreen) {
    FakeVga vga;
    GifOutcome outcome = DecodeGifPicture(GetParam().file, vga);
    EXPECT_EQ(outcome, GetParam().outcome);
    EXPECT_TRUE(IsRefusal(outcome));
    EXPECT_FALSE(RefusalMessage(outcome).empty());
    EXPECT_EQ(vga.dac_writes, 0);
    EXPECT_EQ(vga.fills, 0);
    EXPECT_EQ(vga.frame, std::vector<uint8_t>(64000, 0xEE));
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, GifRefusalTest,
    ::testing::Values(
        RefusalCase{
            "aspect_ratio",
            GifBuilder(4, 0, 49).Image(0, 0, 2, 2, 0, 2).Codes({{kClear, 3}, {kEnd, 3}}).bytes(),
            GifOutcome::BadScreenDescriptor},
        RefusalCase{"trailer_first", GifBuilder(4).Trailer().bytes(),
                    GifOutcome::UnknownExtensionType},
        RefusalCase{"stray_byte_after_extension",
                    GifBuilder(4).Extension(0xFE, {'h', 'i'}).Byte(0).bytes(),
                    GifOutcome::UnknownExtensionType},
        RefusalCase{"local_colour_table", GifBuilder(4).Image(0, 0, 2, 2, 0x81, 2).bytes(),
                    GifOutcome::LocalColormap}),
    [](const auto& info) { return info.param.name; });

TEST(GifMessages, AreTheSystemsOwnTexts) {
    EXPECT_EQ(RefusalMessage(GifOutcome::BadScreenDescriptor), "Bad screen descriptor.");
    EXPECT_EQ(RefusalMessage(GifOutcome::UnknownExtensionType), "Unknown extension type.");
    EXPECT_EQ(RefusalMessage(GifOutcome::LocalColormap), "Can't handle local colormaps.");
}

TEST(GifColourTable, SixteenEntriesChangeOnlyTheirDacEntriesScaledByTruncation) {
    std::vector<uint8_t> file =
        GifBuilder(16).Image(0, 0, 1, 1, 0, 4).Codes({{16, 5}, {0, 5}, {17, 5}}).bytes();
    // Entry 0 of the builder's table is (3, 255, 0); entry 15 is (63, 240, 30).
    FakeVga vga;
    EXPECT_EQ(DecodeGifPicture(file, vga), GifOutcome::EndCode);
    EXPECT_EQ(vga.dac[0], 0);   // 3 / 4
    EXPECT_EQ(vga.dac[1], 63);  // 255 / 4
    EXPECT_EQ(vga.dac[45], 63 / 4);
    EXPECT_EQ(vga.dac_writes, 48);
    std::array<uint8_t, 768> start = StartingDac();
    EXPECT_TRUE(std::equal(vga.dac.begin() + 48, vga.dac.end(), start.begin() + 48));
}

TEST(GifColourTable, WithoutOneTheDacIsUntouched) {
    std::vector<uint8_t> file =
        GifBuilder(0).Image(0, 0, 1, 1, 0, 2).Codes({{kClear, 3}, {1, 3}, {kEnd, 3}}).bytes();
    FakeVga vga;
    EXPECT_EQ(DecodeGifPicture(file, vga), GifOutcome::EndCode);
    EXPECT_EQ(vga.dac_writes, 0);
    EXPECT_EQ(PixelAt(vga, 0, 0), 1);
}

TEST(GifExtensions, EveryLabelIsSkipped) {
    std::vector<uint8_t> file = GifBuilder(4)
                                    .Extension(0xF9, {0x01, 0x10, 0x00, 0x02})
                                    .Extension(0xFE, {'c', 'a', 'm', 'p', 'o'})
                                    .Extension(0x01, {})
                                    .Image(0, 0, 2, 1, 0, 2)
                                    .Codes({{kClear, 3}, {2, 3}, {2, 3}, {kEnd, 3}})
                                    .bytes();
    FakeVga vga;
    EXPECT_EQ(DecodeGifPicture(file, vga), GifOutcome::EndCode);
    EXPECT_EQ(PixelAt(vga, 0, 0), 2);  // transparency of the control extension has no effect
    EXPECT_EQ(PixelAt(vga, 1, 0), 2);
}

// Rows of a 1-pixel-wide interlaced image at top 40 come in the order of the four passes.
TEST(GifInterlace, PassesStartBelowTheImageTop) {
    GifBuilder builder(4, 3);
    builder.Image(5, 40, 1, 16, 0x40, 2);
    // Each literal after the first adds an entry: codes grow to 4 bits after the third literal
    // and to 5 after the eleventh.
    std::initializer_list<std::pair<int, int>> packed = {
        {kClear, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {0, 4}, {1, 4}, {2, 4}, {3, 4},
        {0, 4},      {1, 4}, {2, 4}, {3, 5}, {0, 5}, {1, 5}, {2, 5}, {3, 5}, {kEnd, 5}};
    std::vector<uint8_t> file = builder.Codes(packed).bytes();
    FakeVga vga;
    EXPECT_EQ(DecodeGifPicture(file, vga), GifOutcome::EndCode);
    const int rows_in_order[] = {40, 48, 44, 52, 42, 46, 50, 54, 41, 43, 45, 47, 49, 51, 53, 55};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(PixelAt(vga, 5, rows_in_order[i]), i % 4) << "pixel " << i;
}

}  // namespace
