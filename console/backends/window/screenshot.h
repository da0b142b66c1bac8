#pragma once
// Screenshots of the window (Ctrl+F5): the picture as shown, saved as an RGB PNG in the current
// folder under the first free name campomax-NNN.png.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace console::window {

// The first campomax-NNN.png (NNN from 001) that doesn't exist in `folder`; null when all
// thousand are taken.
std::optional<std::filesystem::path> FreeScreenshotName(const std::filesystem::path& folder);

// Writes width × height pixels given as 0xAARRGGBB words, row after row.
bool WriteRgbPng(const std::filesystem::path& file, std::span<const uint32_t> argb, int width,
                 int height);

}  // namespace console::window
