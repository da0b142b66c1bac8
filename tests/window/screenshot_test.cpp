#include "console/backends/window/screenshot.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <vector>

namespace console::window {
namespace {

namespace fs = std::filesystem;

fs::path FreshFolder() {
    std::string pattern = (fs::temp_directory_path() / "campo-shot-XXXXXX").string();
    EXPECT_NE(mkdtemp(pattern.data()), nullptr);
    return pattern;
}

TEST(ScreenshotFolder, IsCampoMaxInTheXdgPicturesFolderElsePictures) {
    const fs::path home = "/home/ana";
    struct Case {
        const char* user_dirs;
        std::optional<fs::path> pictures;
    };
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Imágenes\"\n", home / "Imágenes"},
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
         "  XDG_PICTURES_DIR=\"/srv/fotos\"\n",
         fs::path("/srv/fotos")},
        {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"", home / "b"},  // last wins
        {"XDG_PICTURES_DIR=\"$HOME\"\n", std::nullopt},                              // turned off
        {"XDG_PICTURES_DIR=\"fotos\"\n", std::nullopt},  // neither $HOME/ nor absolute
        {"XDG_PICTURES_DIR=\"$HOME/sin comillas\n", std::nullopt},
        {"#XDG_PICTURES_DIR=\"$HOME/no\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PicturesDirIn(c.user_dirs, home), c.pictures) << c.user_dirs;

    // Read from the configuration folder, with ~/Pictures where it names none.
    fs::path folder = FreshFolder();
    fs::create_directories(folder / "config");
    EXPECT_EQ(ScreenshotFolder(folder.c_str(), (folder / "config").c_str()),
              folder / "Pictures/CampoMAX");
    std::ofstream(folder / "config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(ScreenshotFolder(folder.c_str(), (folder / "config").c_str()),
              folder / "Bilder/CampoMAX");
    fs::create_directories(folder / ".config");
    std::ofstream(folder / ".config/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    EXPECT_EQ(ScreenshotFolder(folder.c_str(), nullptr), folder / "Fotos/CampoMAX");
    EXPECT_EQ(ScreenshotFolder(nullptr, nullptr), std::nullopt);
    fs::remove_all(folder);
}

TEST(FreeScreenshotName, TakesTheFirstNumberNotInUse) {
    fs::path folder = FreshFolder();
    EXPECT_EQ(FreeScreenshotName(folder), folder / "campomax-001.png");
    std::ofstream(folder / "campomax-001.png") << "x";
    std::ofstream(folder / "campomax-003.png") << "x";
    EXPECT_EQ(FreeScreenshotName(folder), folder / "campomax-002.png");
    // A dangling link counts as taken: writing there would create a file elsewhere.
    fs::create_symlink(folder / "nowhere", folder / "campomax-002.png");
    EXPECT_EQ(FreeScreenshotName(folder), folder / "campomax-004.png");
    fs::remove_all(folder);
}

TEST(WriteRgbPng, WritesThePixelsAndNeverOverwrites) {
    fs::path folder = FreshFolder();
    const std::vector<uint32_t> pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF,
                                          0xFF123456, 0xFFFFFFFF, 0xFF000000};
    fs::path file = folder / "campomax-001.png";
    ASSERT_TRUE(WriteRgbPng(file, pixels, 3, 2));

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    const std::vector<uint8_t> expected = {255,  0,    0,    0,   255, 0,   0, 0, 255,
                                           0x12, 0x34, 0x56, 255, 255, 255, 0, 0, 0};
    EXPECT_EQ(rgb, expected);

    EXPECT_FALSE(WriteRgbPng(file, pixels, 3, 2));              // it exists now
    EXPECT_FALSE(WriteRgbPng(folder / "b.png", pixels, 4, 2));  // fewer pixels than the size says
    EXPECT_FALSE(fs::exists(folder / "b.png"));
    fs::remove_all(folder);
}

}  // namespace
}  // namespace console::window
