// The decoder against giflib over a corpus: files gathered from public test suites
// (tests/data/gif, sources in NOTICE and INDEX.txt there) and files our corpus maker writes at
// build time. For every file whose first image giflib reads whole, the frame buffer and the DAC
// must equal giflib's pixels placed at the image's position and clipped, over the background
// colour, with the global colour table scaled into the DAC.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "gif_test_support.h"
#include "presentation/gif_decoder.h"

namespace fs = std::filesystem;

namespace {

// The test list is also built when CTest lists the tests, without the run's environment: the
// folders of this build stand in, so that the made files are listed as well.
fs::path EnvPath(const char* name, const char* this_build) {
    const char* value = std::getenv(name);
    return value ? fs::path(value) : fs::path(this_build);
}
fs::path SourceDir() { return EnvPath("CAMPO_SOURCE_DIR", CAMPO_TEST_SOURCE_DIR); }
fs::path BuildDir() { return EnvPath("CAMPO_BUILD_DIR", CAMPO_TEST_BUILD_DIR); }

std::vector<fs::path> CorpusFiles() {
    std::vector<fs::path> files;
    for (const fs::path& dir : {SourceDir() / "tests/data/gif", BuildDir() / "tests/data/gif-made"})
        if (fs::is_directory(dir))
            for (const auto& entry : fs::directory_iterator(dir))
                if (entry.path().extension() == ".gif") files.push_back(entry.path());
    files.push_back(BuildDir() / "data/imag/planilog.gif");
    std::sort(files.begin(), files.end());
    return files;
}

// Files outside the accepted subset, refused before anything is touched.
const std::map<std::string, GifOutcome> kRefused = {
    {"its_2b5bc31d84703bfb9f371925f0e3e57d.gif", GifOutcome::BadScreenDescriptor},
    {"its_d5a0175c07418852152ef33a886a5029.gif", GifOutcome::BadScreenDescriptor},
    {"pillow_iss634.frame1-derived.gif", GifOutcome::BadScreenDescriptor},
    {"its_6d939393058de0579fca1bbf10ecff25.gif", GifOutcome::LocalColormap},
    {"its_ce774930ac70449f38a18789c70095b8.gif", GifOutcome::LocalColormap},
    {"pillow_missing_background.gif", GifOutcome::LocalColormap},
    {"wuffs_animated-red-blue.gif", GifOutcome::LocalColormap},
    {"wuffs_empty-palette.gif", GifOutcome::LocalColormap},
    {"wuffs_no-frames.gif", GifOutcome::UnknownExtensionType},
};

void ExpectScreen(const FakeVga& vga, const ExpectedScreen& expected) {
    EXPECT_EQ(vga.dac, expected.dac);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < vga.frame.size(); ++i)
        if (vga.frame[i] != expected.frame[i] && differing++ == 0) first = i;
    EXPECT_EQ(differing, 0u) << "first at x " << first % 320 << ", y " << first / 320;
}

class GifOracleTest : public ::testing::TestWithParam<fs::path> {};

TEST_P(GifOracleTest, MatchesGiflibOrRefuses) {
    const fs::path& file = GetParam();
    const std::string name = file.filename().string();
    ASSERT_TRUE(fs::exists(file)) << file;
    std::vector<uint8_t> bytes = ReadWholeFile(file);
    FakeVga vga;
    GifOutcome outcome = DecodeGifPicture(bytes, vga);

    if (auto refused = kRefused.find(name); refused != kRefused.end()) {
        EXPECT_EQ(outcome, refused->second);
        EXPECT_EQ(vga.fills, 0);
        EXPECT_EQ(vga.dac, StartingDac());
        return;
    }
    EXPECT_FALSE(IsRefusal(outcome)) << RefusalMessage(outcome);

    std::optional<ExpectedScreen> expected = ExpectedFromGiflib(file);
    if (!expected) return;  // damaged for giflib too: decoding it safely is all that counts
    ExpectScreen(vga, *expected);
}

INSTANTIATE_TEST_SUITE_P(Corpus, GifOracleTest, ::testing::ValuesIn(CorpusFiles()),
                         [](const auto& info) {
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// The made files exist to exercise particular paths; make sure they still do.
TEST(GifMadeCorpus, ReachesTheScreenEdgesAndAFullTable) {
    fs::path made = BuildDir() / "tests/data/gif-made";
    for (const char* name :
         {"taller_than_screen.gif", "taller_interlaced.gif", "full_table_no_clear.gif"}) {
        FakeVga vga;
        EXPECT_EQ(DecodeGifPicture(ReadWholeFile(made / name), vga), GifOutcome::ScreenFilled)
            << name;
    }
}

// Valid files written by tests/data/gif-valid/make_files.py, each for one way that standard
// decoders read a file and a decoder taking the format's words too literally would not.
struct ValidFile {
    const char* name;
    GifOutcome outcome;
};

class GifValidFileTest : public ::testing::TestWithParam<ValidFile> {};

TEST_P(GifValidFileTest, IsDrawnAsGiflibDecodesIt) {
    const fs::path file = SourceDir() / "tests/data/gif-valid" / GetParam().name;
    std::optional<ExpectedScreen> expected = ExpectedFromGiflib(file);
    ASSERT_TRUE(expected) << "giflib can't read " << file;
    FakeVga vga;
    EXPECT_EQ(DecodeGifPicture(ReadWholeFile(file), vga), GetParam().outcome);
    ExpectScreen(vga, *expected);
}

INSTANTIATE_TEST_SUITE_P(
    HandMade, GifValidFileTest,
    ::testing::Values(ValidFile{"no_leading_clear.gif", GifOutcome::EndCode},
                      ValidFile{"clear_codes_in_a_row.gif", GifOutcome::EndCode},
                      ValidFile{"interlaced_taller_than_screen.gif", GifOutcome::ScreenFilled},
                      ValidFile{"interlace_pass_below_bottom.gif", GifOutcome::EndCode},
                      ValidFile{"more_data_than_image.gif", GifOutcome::ImageFilled}),
    [](const auto& info) {
        std::string name = info.param.name;
        name.resize(name.size() - 4);
        return name;
    });

}  // namespace
