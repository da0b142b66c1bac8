// campo run whole and headless: the presenter screen, "PRESENTA", the picture with its title,
// the final wait and the chain to the main menu; F3; the picture's refusals and damage.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;
using testing_support::RunHeadless;
using testing_support::RunOptions;
using testing_support::RunResult;

namespace {

constexpr const char* kMainMenuPath = "C:\\CAMPO\\datos\\etapa\\etapa-1.exe";
const fs::path kPicture = "CAMPO/DATOS/IMAG/PLANILOG.GIF";

// An 8-bit indexed PNG of the capture: its indices and its palette.
struct IndexedImage {
    int width = 0, height = 0;
    std::vector<uint8_t> indices;
    std::vector<png_color> palette;
    uint8_t At(int x, int y) const { return indices[size_t(y * width + x)]; }
};

IndexedImage ReadIndexedPng(const fs::path& path) {
    IndexedImage image;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return image;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return {};
    }
    png_init_io(png, file);
    png_read_info(png, info);
    image.width = int(png_get_image_width(png, info));
    image.height = int(png_get_image_height(png, info));
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    image.palette.assign(colours, colours + count);
    image.indices.resize(size_t(image.width * image.height));
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height; ++y) rows.push_back(image.indices.data() + y * image.width);
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return image;
}

IndexedImage SnapshotImage(const RunResult& run, size_t index) {
    return ReadIndexedPng(run.capture_dir / (run.snapshots[index].name + ".png"));
}

int CountIndex(const IndexedImage& image, uint8_t index, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) count += image.At(x, y) == index;
    return count;
}

std::vector<std::string> Modes(const RunResult& run) {
    std::vector<std::string> modes;
    for (const auto& event : run.events)
        if (event.program == "campo" && event.name == "MODE") modes.push_back(event.args);
    return modes;
}

bool Chained(const RunResult& run) {
    for (const auto& event : run.EventsNamed("CHAIN"))
        if (event.program == "campo" && event.args == kMainMenuPath) return true;
    return false;
}

RunResult RunCampo(const std::string& keys, const fs::path& drive_c = {}) {
    RunOptions options;
    options.program = "campo";
    options.key_script = keys;
    options.drive_c = drive_c;
    return RunHeadless(options);
}

// Waits long enough for the presenter screen and both fades, then a key for the final wait and
// Escape for the main menu's title screen.
constexpr const char* kWholeRun = "{WAIT 10}x{ESC}";

TEST(PresentationRun, PlaysThePresenterThePictureAndTheTitleThenStartsTheMainMenu) {
    RunResult run = RunCampo(kWholeRun);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(Modes(run), (std::vector<std::string>{"12", "13"}));
    EXPECT_TRUE(Chained(run));
    ASSERT_GE(run.snapshots.size(), 3u);

    IndexedImage presenter = SnapshotImage(run, 0);
    ASSERT_EQ(presenter.width, 640);
    EXPECT_GT(CountIndex(presenter, 7, 130, 350, 199, 400), 100);   // "ZR"
    EXPECT_GT(CountIndex(presenter, 1, 200, 350, 439, 400), 300);   // "per aspera via"
    EXPECT_GT(CountIndex(presenter, 12, 440, 350, 639, 400), 150);  // "RUVO"

    // "PRESENTA" alone, faded in to the default colours.
    IndexedImage presenta = SnapshotImage(run, 1);
    EXPECT_GT(CountIndex(presenta, 7, 250, 350, 639, 400), 300);
    EXPECT_EQ(CountIndex(presenta, 1, 0, 0, 639, 479), 0);
    EXPECT_EQ(presenta.palette[7].red, presenter.palette[7].red);

    IndexedImage title = SnapshotImage(run, 2);
    ASSERT_EQ(title.width, 320);
    for (auto [x, y] : {std::pair{184, 100}, {185, 100}, {182, 102}, {251, 125}, {249, 127}})
        EXPECT_EQ(title.At(x, y), 1) << "accent pixel " << x << "," << y;
    EXPECT_GT(CountIndex(title, 1, 20, 95, 319, 142), 600);    // the two subtitle lines
    EXPECT_GT(CountIndex(title, 40, 54, 143, 222, 199), 400);  // "CampoMAX" in colour 9000
    EXPECT_GT(CountIndex(title, 14, 224, 143, 319, 199), 60);  // "1.0"
    // The title colours come from the picture's table: entry 40 as the picture maker set it.
    EXPECT_EQ(title.palette[40].red, 255);
    EXPECT_EQ(title.palette[1].green, 255);
}

TEST(PresentationRun, F3OnThePresenterScreenStartsTheMainMenuWithoutThePicture) {
    RunResult run = RunCampo("{F3}{ESC}");
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(Modes(run), (std::vector<std::string>{"12"}));
    EXPECT_TRUE(Chained(run));
}

TEST(PresentationRun, F3DuringTheFinalWaitStartsTheMainMenu) {
    RunResult run = RunCampo("{WAIT 10}{F3}{ESC}");
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(Modes(run), (std::vector<std::string>{"12", "13"}));
    EXPECT_TRUE(Chained(run));
}

// A key ends the first pause and stays pending: every later pause ends at once and the final
// wait's poll takes it, so one key carries the whole introduction to the main menu.
TEST(PresentationRun, AKeyDuringThePausesEndsThemAndReachesTheFinalWait) {
    RunResult run = RunCampo("x{ESC}");
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(Modes(run), (std::vector<std::string>{"12", "13"}));
    EXPECT_TRUE(Chained(run));
}

TEST(PresentationRun, WithoutAKeyTheFinalWaitRunsOutOfScript) {
    RunResult run = RunCampo("");
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_FALSE(Chained(run));
}

void ReplacePicture(const fs::path& drive_c, const std::vector<uint8_t>& bytes) {
    std::ofstream out(drive_c / kPicture, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> Picture(const fs::path& drive_c) {
    std::ifstream in(drive_c / kPicture, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct RefusalRun {
    const char* name;
    size_t offset;  // where the picture is damaged
    uint8_t value;
    const char* message;
};

class PictureRefusalRun : public ::testing::TestWithParam<RefusalRun> {};

// planilog.gif: header 6 bytes, screen descriptor 7 (aspect at 12), table 768, then the image
// descriptor at 781 (its packed byte at 790).
TEST_P(PictureRefusalRun, ShowsTheMessageAndEndsWithoutTheMainMenu) {
    fs::path drive_c = testing_support::CopyReadyDriveC();
    std::vector<uint8_t> bytes = Picture(drive_c);
    ASSERT_GT(bytes.size(), 800u);
    ASSERT_EQ(bytes[781], ',');
    bytes[GetParam().offset] = GetParam().value;
    ReplacePicture(drive_c, bytes);
    RunResult run = RunCampo(kWholeRun, drive_c);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_FALSE(Chained(run));
    ASSERT_FALSE(run.snapshots.empty());
    const auto& last = run.LastSnapshot();
    EXPECT_EQ(last.mode, 13);
    std::string screen;
    for (const std::string& row : last.text) screen += row + "\n";
    EXPECT_NE(screen.find(GetParam().message), std::string::npos) << screen;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PictureRefusalRun,
    ::testing::Values(RefusalRun{"aspect_ratio", 12, 49, "Bad screen descriptor."},
                      RefusalRun{"trailer_before_the_image", 781, 0x3B, "Unknown extension type."},
                      RefusalRun{"local_colour_table", 790, 0x80, "Can't handle local colormaps."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PresentationRun, ADamagedPictureGoesOnToTheTitle) {
    fs::path drive_c = testing_support::CopyReadyDriveC();
    std::vector<uint8_t> bytes = Picture(drive_c);
    bytes.resize(bytes.size() / 2);
    ReplacePicture(drive_c, bytes);
    RunResult run = RunCampo(kWholeRun, drive_c);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_TRUE(Chained(run));
    IndexedImage title = SnapshotImage(run, 2);
    ASSERT_EQ(title.width, 320);
    EXPECT_EQ(title.At(184, 100), 1);
    EXPECT_GT(CountIndex(title, 40, 54, 143, 222, 199), 400);
    // The lower part of the picture was never decoded: it keeps the picture's background
    // colour, entry 45.
    EXPECT_EQ(title.At(300, 196), 45);
    EXPECT_NE(title.At(300, 10), 45);
}

// A comment of 17 MiB before the image: the image lies beyond the first 16 MiB of the file and
// is drawn all the same, as in the picture without it.
TEST(PresentationRun, APictureFileOfAnySizeIsReadWhole) {
    fs::path drive_c = testing_support::CopyReadyDriveC();
    std::vector<uint8_t> bytes = Picture(drive_c);
    ASSERT_EQ(bytes[781], ',');
    std::vector<uint8_t> comment = {0x21, 0xFE};
    for (size_t written = 0; written < (size_t(17) << 20); written += 255) {
        comment.push_back(255);
        comment.insert(comment.end(), 255, 'x');
    }
    comment.push_back(0);
    bytes.insert(bytes.begin() + 781, comment.begin(), comment.end());
    ReplacePicture(drive_c, bytes);

    RunResult with_comment = RunCampo(kWholeRun, drive_c);
    RunResult plain = RunCampo(kWholeRun);
    EXPECT_EQ(with_comment.exit_status, 0) << with_comment.stderr_text;
    EXPECT_TRUE(Chained(with_comment));
    IndexedImage title = SnapshotImage(with_comment, 2);
    ASSERT_EQ(title.width, 320);
    EXPECT_EQ(title.indices, SnapshotImage(plain, 2).indices);
    EXPECT_NE(title.At(300, 196), 45);  // the bottom rows are the picture's, not the background
}

TEST(PresentationRun, AMissingPictureOrFontLeavesTheSequenceGoingOn) {
    fs::path drive_c = testing_support::CopyReadyDriveC();
    fs::remove(drive_c / kPicture);
    fs::remove(drive_c / "CAMPO/DATOS/FUENTES/LUCIDASA.ZRF");
    RunResult run = RunCampo(kWholeRun, drive_c);
    EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
    EXPECT_EQ(Modes(run), (std::vector<std::string>{"12", "13"}));
    EXPECT_TRUE(Chained(run));
}

}  // namespace
