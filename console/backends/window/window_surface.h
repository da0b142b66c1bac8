#pragma once
// The SDL window, its renderer and the texture that holds the frame buffer's picture. Opening
// it is what decides whether the window backend can run here at all.

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "console/backend.h"
#include "console/backends/window/window_geometry.h"
#include "console/backends/window/window_place.h"

namespace console::window {

struct CursorMark {
    bool lit = false;
    Rect frame_pixels;  // in frame-buffer pixels
    uint32_t argb = 0;
};

class WindowSurface {
public:
    WindowSurface(SDL_Window* window, SDL_Renderer* renderer, WindowPlace windowed);
    WindowSurface(const WindowSurface&) = delete;
    WindowSurface& operator=(const WindowSurface&) = delete;
    ~WindowSurface();

    void UploadPicture(const ModeInfo& mode, const std::vector<uint32_t>& argb);
    // The renderer lost what it drew off screen (it may, when the device is reset).
    void ForgetPrescaledPicture() { prescaled_stale_ = composed_stale_ = true; }
    // Draws the picture and the cursor and shows them at the next refresh; first saves the
    // picture as shown into `screenshot` when given, and says whether that worked. The window
    // appears at its first draw.
    bool Draw(const CursorMark& cursor, const std::filesystem::path* screenshot);
    // A few words after the window's title (empty: the title alone).
    void SetTitleNote(const std::string& note);
    void ToggleFullScreen();
    SDL_Window* sdl_window() const { return window_; }
    // The window was moved to (x, y), by the window manager placing it or by the person.
    void NoteMoved(int x, int y);
    WindowPlace Place() const;
    // The time between two shown frames: the display's refresh, but never quicker than a
    // VGA's 70 Hz, so that a fade lasts as long as it did.
    double FrameSeconds() const;

private:
    SDL_Texture* PictureTexture(const Rect& picture);
    // The whole window's picture, black around the frame, or null if it can't be kept.
    SDL_Texture* ComposedWindow(int width, int height, const Rect& picture);
    bool SaveScreenshot(const Rect& picture, const std::filesystem::path& file);
    bool IsFullScreen() const;

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;    // the frame buffer, a texel a pixel
    SDL_Texture* prescaled_ = nullptr;  // it at a whole multiple, smoothed down when drawn
    Rect prescaled_size_;
    bool prescaled_stale_ = true;
    SDL_Texture* composed_ = nullptr;  // the window's picture, black bars included
    Rect composed_size_;
    bool composed_stale_ = true;
    ModeInfo texture_mode_;
    bool shown_ = false;
    WindowPlace windowed_;  // the window's place before it went full screen
    Uint32 shown_ticks_ = 0;
    int requested_x_, requested_y_;  // where the window was asked to open
    bool placement_noted_ = false;
    int placement_shift_x_ = 0, placement_shift_y_ = 0;  // how the window manager moved it
};

// Null when no display can be opened here.
std::unique_ptr<WindowSurface> OpenWindowSurface();

}  // namespace console::window
