#pragma once
// A private X display for tests that open real windows: an Xvfb server started on a free
// display number, and what a person does at a desktop (find a window, look at it, type into
// it with xdotool, close it as a window manager asks a client to).

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Xlib's own header stays in the .cpp: its macros (KeyPress among them) clash with the suite's
// names.
struct _XDisplay;

namespace window_test {

using Window = unsigned long;  // an X window id

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // 0xRRGGBB, row after row
    uint32_t At(int x, int y) const { return rgb[size_t(y) * width + x]; }
};

class XSession {
public:
    // Null when Xvfb isn't installed or won't start (the caller skips its test).
    static std::unique_ptr<XSession> Start();
    XSession(int server_pid, std::string display_name, _XDisplay* display)
        : server_pid_(server_pid), display_name_(std::move(display_name)), display_(display) {}
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;
    ~XSession();

    const std::string& display_name() const { return display_name_; }  // ":93"
    // Starts twm, a window manager that frames and places windows, where it's installed.
    bool StartWindowManager();

    // The window titled `title` once it is the only one so titled and it's mapped, or 0 at the
    // timeout. A chained program's window takes over from the last one's: this waits until
    // the last one has gone.
    Window WaitForWindow(const std::string& title, std::chrono::milliseconds timeout);
    // The mapped windows so titled, at this moment.
    std::vector<Window> ViewableWindows(const std::string& title);
    // Geometry relative to the root window.
    bool GetGeometry(Window window, int& x, int& y, int& width, int& height);
    Picture Grab(Window window);
    // One pixel of the window as 0xRRGGBB, quicker than a whole grab.
    uint32_t PixelAt(Window window, int x, int y);
    void Focus(Window window);
    void FocusDesktop();  // the keyboard's focus away from every window
    // Sends WM_DELETE_WINDOW, as a window manager does when its close button is clicked.
    void RequestClose(Window window);
    // Runs xdotool with these arguments on this display; true when it succeeded.
    bool XdoTool(const std::vector<std::string>& arguments);

private:
    std::vector<Window> TopLevelWindows(const std::string& title);

    int server_pid_ = -1;
    int manager_pid_ = -1;
    std::string display_name_;
    _XDisplay* display_ = nullptr;
};

}  // namespace window_test
