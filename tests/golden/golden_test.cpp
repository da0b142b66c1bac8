// Runs every golden case and compares its screens cell by cell and colour by colour.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/headless_run.h"
#include "tools/golden/screen_diff.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<fs::path> GoldenCases() {
    std::vector<fs::path> cases;
    for (const auto& entry : fs::directory_iterator(testing_support::SourceDir() / "tests/golden"))
        if (entry.is_directory() && fs::exists(entry.path() / "keys"))
            cases.push_back(entry.path());
    std::sort(cases.begin(), cases.end());
    return cases;
}

class GoldenScreens : public ::testing::TestWithParam<fs::path> {};

TEST_P(GoldenScreens, MatchCellForCell) {
    const fs::path& case_dir = GetParam();
    testing_support::RunOptions options;
    options.program = ReadWhole(case_dir / "program");
    while (!options.program.empty() && std::isspace(uint8_t(options.program.back())))
        options.program.pop_back();
    options.key_script = ReadWhole(case_dir / "keys");
    testing_support::RunResult run = testing_support::RunHeadless(options);

    int compared = 0;
    for (const auto& entry : fs::directory_iterator(case_dir)) {
        if (entry.path().extension() != ".txt") continue;
        SCOPED_TRACE(entry.path().filename().string());
        auto expected = golden::ReadScreenText(entry.path());
        ASSERT_TRUE(expected) << "not a snapshot";
        auto actual = golden::ReadScreenText(run.capture_dir / entry.path().filename());
        ASSERT_TRUE(actual) << "the run took no such snapshot";
        EXPECT_EQ(golden::DiffScreens(*expected, *actual), "");
        ++compared;
    }
    EXPECT_GT(compared, 0) << "a golden case needs at least one expected screen";
}

INSTANTIATE_TEST_SUITE_P(Cases, GoldenScreens, ::testing::ValuesIn(GoldenCases()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             std::string name = info.param.filename().string();
                             for (char& c : name)
                                 if (!std::isalnum(uint8_t(c))) c = '_';
                             return name;
                         });

// A byte that can't start a UTF-8 sequence is one cell, so the carets stay under the cells
// that differ.
TEST(GoldenDiff, AStrayByteIsOneCell) {
    const std::string stray = "\x80";
    golden::ScreenText expected{"mode 9 rows 1 cols 80", {"a" + stray + "bcd"}, {"0"}, {"0"}};
    golden::ScreenText actual = expected;
    actual.text[0] = "a" + stray + "bcX";
    const std::string diff = golden::DiffScreens(expected, actual);
    // The caret line starts under the first cell, 12 columns in; only the fifth cell differs.
    EXPECT_TRUE(diff.ends_with("\n" + std::string(12, ' ') + "    ^\n")) << diff;
}

}  // namespace
