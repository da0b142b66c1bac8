#include "console/backends/window/window_surface.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "console/backends/window/screenshot.h"

namespace console::window {

namespace {

constexpr const char* kTitle = "CampoMAX 1.0";
constexpr double kVgaRefreshHertz = 70.0;

// Where a new window opens: where the previous program of the suite left its window, or
// centred at the largest whole multiple of 640×480 the desktop has room for.
bool OnSomeDisplay(const WindowPlace& place) {
    const SDL_Rect window{place.x, place.y, place.width, place.height};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_HasIntersection(&window, &bounds))
            return true;
    }
    return false;
}

WindowPlace ChoosePlace() {
    // A saved place off every display (one was unplugged meanwhile) is no place to open at.
    if (const char* saved = std::getenv(kPlaceVariable)) {
        if (auto place = ParseWindowPlace(saved); place && OnSomeDisplay(*place)) return *place;
        if (!ParseWindowPlace(saved))
            std::fprintf(stderr, "%s: no es un lugar de ventana; se pasa por alto\n",
                         kPlaceVariable);
    }
    SDL_Rect usable{0, 0, kBaseWidth, kBaseHeight + 64};
    SDL_GetDisplayUsableBounds(0, &usable);
    const int scale = InitialScale(usable.w, usable.h);
    const int width = kBaseWidth * scale, height = kBaseHeight * scale;
    return {usable.x + std::max(0, (usable.w - width) / 2),
            usable.y + std::max(0, (usable.h - height) / 2), width, height, false};
}

}  // namespace

WindowSurface::WindowSurface(SDL_Window* window, SDL_Renderer* renderer, WindowPlace windowed)
    : window_(window),
      renderer_(renderer),
      windowed_(windowed),
      requested_x_(windowed.x),
      requested_y_(windowed.y) {}

WindowSurface::~WindowSurface() {
    if (composed_) SDL_DestroyTexture(composed_);
    if (prescaled_) SDL_DestroyTexture(prescaled_);
    if (texture_) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void WindowSurface::UploadPicture(const ModeInfo& mode, const std::vector<uint32_t>& argb) {
    if (!texture_ || texture_mode_.width != mode.width || texture_mode_.height != mode.height) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, mode.width, mode.height);
    }
    texture_mode_ = mode;
    if (texture_)
        SDL_UpdateTexture(texture_, nullptr, argb.data(), mode.width * int(sizeof(uint32_t)));
    prescaled_stale_ = true;
    composed_stale_ = true;
}

SDL_Texture* WindowSurface::PictureTexture(const Rect& picture) {
    const Rect size = PrescaleSize(texture_mode_, picture);
    if (size.width == picture.width && size.height == picture.height) return texture_;
    if (!prescaled_ || size != prescaled_size_) {
        if (prescaled_) SDL_DestroyTexture(prescaled_);
        prescaled_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, size.width, size.height);
        if (!prescaled_) return texture_;  // no drawing off screen here: plain stretching
        SDL_SetTextureScaleMode(prescaled_, SDL_ScaleModeLinear);
        prescaled_size_ = size;
        prescaled_stale_ = true;
    }
    if (prescaled_stale_) {
        SDL_SetRenderTarget(renderer_, prescaled_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        prescaled_stale_ = false;
    }
    return prescaled_;
}

SDL_Texture* WindowSurface::ComposedWindow(int width, int height, const Rect& picture) {
    if (!composed_ || composed_size_.width != width || composed_size_.height != height) {
        if (composed_) SDL_DestroyTexture(composed_);
        composed_ = width > 0 && height > 0
                        ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_TARGET, width, height)
                        : nullptr;
        composed_size_ = {0, 0, width, height};
        composed_stale_ = true;
    }
    if (!composed_) return nullptr;
    if (composed_stale_) {
        SDL_Texture* source = texture_ ? PictureTexture(picture) : nullptr;
        SDL_SetRenderTarget(renderer_, composed_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        if (source) {
            SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
            SDL_RenderCopy(renderer_, source, nullptr, &target);
        }
        SDL_SetRenderTarget(renderer_, nullptr);
        composed_stale_ = false;
    }
    return composed_;
}

void WindowSurface::SetTitleNote(const std::string& note) {
    SDL_SetWindowTitle(window_,
                       note.empty() ? kTitle : (std::string(kTitle) + " - " + note).c_str());
}

bool WindowSurface::Draw(const CursorMark& cursor, const std::filesystem::path* screenshot) {
    if (!shown_) {
        SDL_ShowWindow(window_);
        shown_ = true;
        shown_ticks_ = SDL_GetTicks();
    }
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const Rect picture = PictureRect(width, height);
    // The window's picture is kept composed off screen, so that a blink of the cursor, the most
    // frequent draw, costs one plain copy instead of the stretching again.
    // Drawn off screen first, before anything of this frame goes to the window.
    SDL_Texture* composed = ComposedWindow(width, height, picture);
    SDL_Texture* source = !composed && texture_ ? PictureTexture(picture) : nullptr;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (composed) {
        SDL_RenderCopy(renderer_, composed, nullptr, nullptr);
    } else if (source) {  // a renderer that can't draw off screen: straight to the window
        SDL_Rect target{picture.x, picture.y, picture.width, picture.height};
        SDL_RenderCopy(renderer_, source, nullptr, &target);
    }
    if (texture_ && cursor.lit) {
        const Rect& c = cursor.frame_pixels;
        Rect mark = MapToWindow(picture, texture_mode_, c.x, c.y, c.x + c.width, c.y + c.height);
        SDL_Rect r{mark.x, mark.y, mark.width, mark.height};
        SDL_SetRenderDrawColor(renderer_, Uint8(cursor.argb >> 16), Uint8(cursor.argb >> 8),
                               Uint8(cursor.argb), 255);
        SDL_RenderFillRect(renderer_, &r);
    }
    const bool saved = screenshot && SaveScreenshot(picture, *screenshot);
    SDL_RenderPresent(renderer_);
    return saved;
}

void WindowSurface::NoteMoved(int x, int y) {
    // The window manager's placement comes in the first moments after the window appears;
    // later moves are the person's.
    constexpr Uint32 kPlacementMilliseconds = 1000;
    if (placement_noted_ || !shown_ || IsFullScreen() ||
        SDL_GetTicks() - shown_ticks_ > kPlacementMilliseconds)
        return;
    placement_noted_ = true;
    placement_shift_x_ = x - requested_x_;
    placement_shift_y_ = y - requested_y_;
}

bool WindowSurface::SaveScreenshot(const Rect& picture, const std::filesystem::path& file) {
    std::vector<uint32_t> pixels(size_t(std::max(picture.width, 0)) *
                                 size_t(std::max(picture.height, 0)));
    SDL_Rect area{picture.x, picture.y, picture.width, picture.height};
    bool saved = !pixels.empty() &&
                 SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                      picture.width * int(sizeof(uint32_t))) == 0 &&
                 WriteRgbPng(file, pixels, picture.width, picture.height);
    if (saved) {
        std::fprintf(stderr, "Captura de pantalla guardada en %s\n", file.c_str());
    } else {
        std::fprintf(stderr, "No se puede guardar la captura de pantalla en %s\n", file.c_str());
    }
    return saved;
}

bool WindowSurface::IsFullScreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowSurface::ToggleFullScreen() {
    if (IsFullScreen()) {
        SDL_SetWindowFullscreen(window_, 0);
        return;
    }
    windowed_ = Place();
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

WindowPlace WindowSurface::Place() const {
    if (IsFullScreen()) {
        WindowPlace place = windowed_;
        place.full_screen = true;
        return place;
    }
    WindowPlace place;
    SDL_GetWindowPosition(window_, &place.x, &place.y);
    SDL_GetWindowSize(window_, &place.width, &place.height);
    // A window manager puts a new window's frame, not its picture area, where it was asked,
    // and by how much it moves it from there depends on the manager: what it did to this
    // window is taken back, so that the next program, asking for the place handed on, gets
    // its picture area where this one's is, instead of a title bar lower each time.
    place.x -= placement_shift_x_;
    place.y -= placement_shift_y_;
    return place;
}

double WindowSurface::FrameSeconds() const {
    SDL_DisplayMode display{};
    int index = SDL_GetWindowDisplayIndex(window_);
    double hertz = kVgaRefreshHertz;
    if (index >= 0 && SDL_GetCurrentDisplayMode(index, &display) == 0 && display.refresh_rate > 0)
        hertz = std::min(double(display.refresh_rate), kVgaRefreshHertz);
    return 1.0 / hertz;
}

namespace {

// An empty DISPLAY is no display: SDL would go on to a driver that shows nothing.
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

}  // namespace

std::unique_ptr<WindowSurface> OpenWindowSurface() {
    if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY")) return nullptr;
    // The console layer decides what Ctrl+C and a closed terminal do; SDL keeps out of signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // a program waiting for a key is idle
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;

    WindowPlace place = ChoosePlace();
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (place.full_screen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(kTitle, place.x, place.y, place.width, place.height, flags);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, kBaseWidth / 2, kBaseHeight / 2);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // The suite takes no mouse: its events would only wake the waits for nothing.
    for (Uint32 type : {SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP, SDL_MOUSEWHEEL,
                        SDL_FINGERMOTION, SDL_FINGERDOWN, SDL_FINGERUP, SDL_KEYUP, SDL_TEXTEDITING})
        SDL_EventState(type, SDL_IGNORE);
    SDL_StartTextInput();
    place.full_screen = false;
    return std::make_unique<WindowSurface>(window, renderer, place);
}

}  // namespace console::window
