// Damaged files of every kind: corpus files with bytes changed, inserted and cut off, decoded
// under the sanitizers of the test build. Whatever the bytes, the decoder must end with an
// outcome, read nothing outside the file and write nothing outside the frame buffer.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "gif_test_support.h"
#include "presentation/gif_decoder.h"

namespace fs = std::filesystem;

namespace {

fs::path SourceDir() {
    const char* dir = std::getenv("CAMPO_SOURCE_DIR");
    return dir ? fs::path(dir) : fs::path(".");
}

class GifMutationTest : public ::testing::TestWithParam<const char*> {};

TEST_P(GifMutationTest, EveryDamagedVariantEndsSafely) {
    const std::vector<uint8_t> original =
        ReadWholeFile(SourceDir() / "tests/data/gif" / GetParam());
    ASSERT_FALSE(original.empty());
    std::mt19937 random(12345);
    for (int variant = 0; variant < 300; ++variant) {
        std::vector<uint8_t> bytes = original;
        int changes = 1 + int(random() % 8);
        for (int c = 0; c < changes; ++c) {
            size_t at = random() % bytes.size();
            switch (random() % 4) {
                case 0:
                    bytes[at] = uint8_t(random());
                    break;
                case 1:
                    bytes[at] ^= uint8_t(1u << (random() % 8));
                    break;
                case 2:
                    bytes.insert(bytes.begin() + long(at), uint8_t(random()));
                    break;
                case 3:
                    bytes.resize(std::max<size_t>(at, 1));
                    break;
            }
        }
        FakeVga vga;
        GifOutcome outcome = DecodeGifPicture(bytes, vga);
        ASSERT_EQ(vga.frame.size(), 64000u);
        if (IsRefusal(outcome)) {
            EXPECT_EQ(vga.fills, 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, GifMutationTest,
                         ::testing::Values("wuffs_hippopotamus.interlaced.gif", "pillow_hopper.gif",
                                           "wuffs_bricks-dither.gif",
                                           "peterdn_static_transparent.gif",
                                           "wuffs_pjw-thumbnail.gif", "pillow_test.colors.gif"));

}  // namespace
