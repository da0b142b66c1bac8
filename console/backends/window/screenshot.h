#pragma once
// Screenshots of the window (Ctrl+F5): the picture as shown, saved as an RGB PNG in the user's
// pictures folder, under CampoMAX/, with the first free name campomax-NNN.png.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace console::window {

// The folder for screenshots: CampoMAX/ in the pictures folder that xdg-user-dir names (the
// XDG_PICTURES_DIR line of user-dirs.dirs in $XDG_CONFIG_HOME, else ~/.config), else in
// ~/Pictures. Null without a home folder.
std::optional<std::filesystem::path> ScreenshotFolder(const char* home, const char* config_home);

// The pictures folder a user-dirs.dirs text names ("$HOME/Bilder" or an absolute path, in
// double quotes); null where it names none.
std::optional<std::filesystem::path> PicturesDirIn(std::string_view user_dirs,
                                                   const std::filesystem::path& home);

// The first campomax-NNN.png (NNN from 001) that doesn't exist in `folder`; null when all
// thousand are taken.
std::optional<std::filesystem::path> FreeScreenshotName(const std::filesystem::path& folder);

// Writes width × height pixels given as 0xAARRGGBB words, row after row.
bool WriteRgbPng(const std::filesystem::path& file, std::span<const uint32_t> argb, int width,
                 int height);

}  // namespace console::window
