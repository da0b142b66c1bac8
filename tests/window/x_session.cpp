#include "tests/window/x_session.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <initializer_list>
#include <thread>

namespace window_test {

namespace {

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string rest = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = rest.find(':', start);
        std::string folder =
            rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        folder += '/';
        folder += program;
        if (folder.size() > program.size() + 1 && access(folder.c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// Reads the display number Xvfb writes to its -displayfd once it accepts connections.
std::optional<std::string> ReadDisplayNumber(int fd, std::chrono::milliseconds timeout) {
    std::string number;
    auto give_up = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < give_up) {
        pollfd waiting{fd, POLLIN, 0};
        if (poll(&waiting, 1, 100) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return number.empty() ? std::nullopt : std::optional(number);
        number += c;
    }
    return std::nullopt;
}

void StopServer(int pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Gives the keys the tests type that the server's US layout lacks keycodes of their own.
// xdotool would otherwise lend one a keycode for the moment of each press and take it back at
// once, and a program busy at that moment then reads a key without a symbol.
void AddKeysToLayout(Display* display, std::initializer_list<const char*> names) {
    int min_code = 0, max_code = 0, per_code = 0;
    XDisplayKeycodes(display, &min_code, &max_code);
    KeySym* map =
        XGetKeyboardMapping(display, KeyCode(min_code), max_code - min_code + 1, &per_code);
    if (!map) return;
    auto name = names.begin();
    for (int code = min_code; code <= max_code && name != names.end(); ++code) {
        const KeySym* syms = map + size_t(code - min_code) * per_code;
        bool unused = true;
        for (int i = 0; i < per_code; ++i) unused = unused && syms[i] == NoSymbol;
        if (!unused) continue;
        std::vector<KeySym> both_levels(size_t(per_code), NoSymbol);
        both_levels[0] = XStringToKeysym(*name);
        if (per_code > 1) both_levels[1] = both_levels[0];
        XChangeKeyboardMapping(display, code, per_code, both_levels.data(), 1);
        ++name;
    }
    XFree(map);
    XSync(display, False);
}

std::string WindowTitle(Display* display, Window window) {
    char* name = nullptr;
    std::string title;
    if (XFetchName(display, window, &name) && name) title = name;
    if (name) XFree(name);
    return title;
}

}  // namespace

std::unique_ptr<XSession> XSession::Start() {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) return nullptr;
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return nullptr;
    pid_t pid = fork();
    if (pid == 0) {
        close(pipe_fds[0]);
        std::string fd = std::to_string(pipe_fds[1]);
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipe_fds[1]);
    if (pid < 0) {
        close(pipe_fds[0]);
        return nullptr;
    }
    std::optional<std::string> number = ReadDisplayNumber(pipe_fds[0], std::chrono::seconds(15));
    close(pipe_fds[0]);
    if (!number) {
        StopServer(pid);
        return nullptr;
    }
    std::string name = ":" + *number;
    Display* display = XOpenDisplay(name.c_str());
    if (!display) {
        StopServer(pid);
        return nullptr;
    }
    XSetErrorHandler(IgnoreXErrors);  // a window may vanish while it's being looked at
    AddKeysToLayout(display, {"ntilde", "Ntilde", "dead_acute", "eacute", "oacute"});
    return std::make_unique<XSession>(pid, name, display);
}

bool XSession::StartWindowManager() {
    if (manager_pid_ > 0) return true;
    if (!OnPath("twm")) return false;
    pid_t pid = fork();
    if (pid == 0) {
        int null_fd = open("/dev/null", O_RDWR);
        dup2(null_fd, STDIN_FILENO);
        dup2(null_fd, STDOUT_FILENO);
        dup2(null_fd, STDERR_FILENO);
        setenv("DISPLAY", display_name_.c_str(), 1);
        execlp("twm", "twm", static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) return false;
    manager_pid_ = pid;
    // It has taken over once it redirects the root window's children to itself.
    for (int i = 0; i < 250; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, DefaultRootWindow(display_), &attributes) &&
            (attributes.all_event_masks & SubstructureRedirectMask))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

XSession::~XSession() {
    StopServer(manager_pid_);
    if (display_) XCloseDisplay(display_);
    StopServer(server_pid_);
}

// Under a window manager a program's window is a child of its frame, not of the root window.
static void CollectWindowsTitled(Display* display, Window parent, const std::string& title,
                                 int depth, std::vector<Window>& found) {
    Window root_return, parent_return, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, parent, &root_return, &parent_return, &children, &count)) return;
    for (unsigned i = 0; i < count; ++i) {
        if (WindowTitle(display, children[i]) == title) {
            found.push_back(children[i]);
        } else if (depth > 0) {
            CollectWindowsTitled(display, children[i], title, depth - 1, found);
        }
    }
    if (children) XFree(children);
}

std::vector<Window> XSession::TopLevelWindows(const std::string& title) {
    std::vector<Window> found;
    CollectWindowsTitled(display_, DefaultRootWindow(display_), title, 2, found);
    return found;
}

Window XSession::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout) {
    auto give_up = std::chrono::steady_clock::now() + timeout;
    do {
        const std::vector<Window> windows = TopLevelWindows(title);
        XWindowAttributes attributes;
        if (windows.size() == 1 && XGetWindowAttributes(display_, windows[0], &attributes) &&
            attributes.map_state == IsViewable)
            return windows[0];
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < give_up);
    return 0;
}

std::vector<Window> XSession::ViewableWindows(const std::string& title) {
    std::vector<Window> shown;
    for (Window window : TopLevelWindows(title)) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, window, &attributes) &&
            attributes.map_state == IsViewable)
            shown.push_back(window);
    }
    return shown;
}

bool XSession::GetGeometry(Window window, int& x, int& y, int& width, int& height) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return false;
    Window child;
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    width = attributes.width;
    height = attributes.height;
    return true;
}

Picture XSession::Grab(Window window) {
    Picture picture;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes)) return picture;
    XImage* image = XGetImage(display_, window, 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    if (!image) return picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.rgb.resize(size_t(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            picture.rgb[size_t(y) * picture.width + x] =
                uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    XDestroyImage(image);
    return picture;
}

uint32_t XSession::PixelAt(Window window, int x, int y) {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    uint32_t rgb = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return rgb;
}

void XSession::Focus(Window window) {
    XRaiseWindow(display_, window);
    XSetInputFocus(display_, window, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XSession::FocusDesktop() {
    XSetInputFocus(display_, DefaultRootWindow(display_), RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
}

void XSession::RequestClose(Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display_, window, False, NoEventMask, &event);
    XSync(display_, False);
}

bool XSession::XdoTool(const std::vector<std::string>& arguments) {
    pid_t pid = fork();
    if (pid == 0) {
        setenv("DISPLAY", display_name_.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>("xdotool"));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execvp("xdotool", argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace window_test
