// Pictures as pixels: bytes of a whole picture and of a fade step in each protocol, for the
// presentation's own screens (its capture, run headless), the time it takes to make them, and
// how long real terminals on a private Xvfb display (xterm as a VT340 with sixels, kitty with
// its own protocol) take to show the 64 steps of a fade against the 64/70 s the fade lasts.

#include <png.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/backends/terminal/picture_writer.h"
#include "tests/support/exec_program.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;
using namespace console::terminal;
using Clock = std::chrono::steady_clock;

constexpr int kFadeSteps = 64;

// A captured screen back as what the backend is handed: the PNG's indices are the pixels,
// its palette the colour table.
struct Screen {
    const console::ModeInfo* mode = nullptr;
    std::vector<uint8_t> pixels;
    std::array<console::Rgb6, 256> dac{};
    std::array<uint8_t, 16> registers{};
    std::vector<uint8_t> changed;

    console::ScreenView View(bool everything, bool dac_changed) {
        console::ScreenView view;
        view.mode = mode;
        view.pixels = pixels;
        view.dac = dac;
        view.palette_registers = registers;
        changed.assign(size_t(mode->rows) * mode->columns, everything ? 1 : 0);
        view.changed_cells = changed;
        view.mode_changed = everything;
        view.dac_changed = dac_changed;
        return view;
    }
    // One step of the fade to black: each component above 0 one lower.
    void FadeStep() {
        for (console::Rgb6& c : dac)
            for (uint8_t* v : {&c.red, &c.green, &c.blue})
                if (*v > 0) --*v;
    }
};

bool ReadScreen(const fs::path& png_file, int mode, Screen& screen) {
    FILE* file = std::fopen(png_file.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    screen.mode = &console::ModeInfoFor(mode);
    png_colorp palette = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &palette, &count);
    for (int i = 0; i < count && i < 256; ++i)
        screen.dac[size_t(i)] = {uint8_t(palette[i].red / 4), uint8_t(palette[i].green / 4),
                                 uint8_t(palette[i].blue / 4)};
    for (int i = 0; i < 16; ++i) screen.registers[size_t(i)] = uint8_t(i);
    screen.pixels.resize(size_t(screen.mode->width) * screen.mode->height);
    for (int y = 0; y < screen.mode->height; ++y)
        png_read_row(png, screen.pixels.data() + size_t(y) * screen.mode->width, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

// The frames of a whole picture and then the 64 steps of its fade.
std::vector<std::string> FadeFrames(Screen screen, GraphicsProtocol protocol, int rows, int columns,
                                    int cell_width, int cell_height) {
    PictureWriter writer(TerminalGraphics{protocol, cell_width, cell_height, 1024, 0, 0});
    const PicturePlace place = writer.PlaceFor(rows, columns);
    std::vector<std::string> frames(1);
    writer.Write(screen.View(true, true), place, frames[0]);
    for (int step = 0; step < kFadeSteps; ++step) {
        screen.FadeStep();
        frames.emplace_back();
        writer.Write(screen.View(false, true), place, frames.back());
    }
    return frames;
}

void Report(const char* what, Screen screen, int rows, int columns, int cw, int ch) {
    for (GraphicsProtocol protocol : {GraphicsProtocol::Kitty, GraphicsProtocol::Sixel}) {
        const auto start = Clock::now();
        const std::vector<std::string> frames = FadeFrames(screen, protocol, rows, columns, cw, ch);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        size_t steps = 0;
        for (size_t i = 1; i < frames.size(); ++i) steps += frames[i].size();
        std::printf(
            "%s, %s at %d×%d cells of %d×%d: whole picture %zu bytes, a fade step %zu bytes "
            "(%.0f kB/s at 70 steps a second); made in %.2f ms a frame (no target)\n",
            what, GraphicsProtocolName(protocol), columns, rows, cw, ch, frames[0].size(),
            steps / kFadeSteps, double(steps) / kFadeSteps * 70 / 1000,
            seconds * 1000 / double(frames.size()));
    }
}

// Inside the terminal: the fade's frames back to back, then the device attributes, whose answer
// says the terminal has taken everything in; the seconds that took go to `result`.
int FadeInsideTerminal(GraphicsProtocol protocol, const fs::path& png, int mode,
                       const fs::path& result) {
    Screen screen;
    if (!ReadScreen(png, mode, screen)) return 1;
    winsize size{};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
    termios saved{}, raw{};
    tcgetattr(STDIN_FILENO, &saved);
    raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    const std::vector<std::string> frames =
        FadeFrames(screen, protocol, size.ws_row, size.ws_col, size.ws_xpixel / size.ws_col,
                   size.ws_ypixel / size.ws_row);
    auto write_all = [](const std::string& bytes) {
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return;
            done += size_t(n);
        }
    };
    write_all(frames[0] + "\x1b[c");
    std::string answer;
    auto wait_for_answer = [&] {
        answer.clear();
        while (answer.find('c') == std::string::npos) {
            pollfd fd{STDIN_FILENO, POLLIN, 0};
            if (poll(&fd, 1, 20000) <= 0) return false;
            char buffer[64];
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n <= 0) return false;
            answer.append(buffer, size_t(n));
        }
        return true;
    };
    wait_for_answer();
    const auto start = Clock::now();
    for (size_t i = 1; i < frames.size(); ++i) write_all(frames[i]);
    write_all("\x1b[c");
    const bool answered = wait_for_answer();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::ofstream(result) << (answered ? seconds : -1.0) << ' ' << size.ws_xpixel / size.ws_col
                          << ' ' << size.ws_ypixel / size.ws_row << '\n';
    return 0;
}

bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

// A terminal the fade is timed in: its program and the command line that runs `command` in an
// 80×30 window.
struct RealTerminal {
    const char* program;
    const char* description;
    GraphicsProtocol protocol;
    std::vector<std::string> (*arguments)(const std::string& command);
};

const RealTerminal kRealTerminals[] = {
    {"xterm", "xterm -ti vt340", GraphicsProtocol::Sixel,
     [](const std::string& command) -> std::vector<std::string> {
         return {"xterm",     "-ti",   "vt340", "-b", "0",  "-fa",  "DejaVu Sans Mono", "-fs", "9",
                 "-geometry", "80x30", "-e",    "sh", "-c", command};
     }},
    // kitty draws with OpenGL: Mesa's software renderer on Xvfb.
    {"kitty", "kitty", GraphicsProtocol::Kitty,
     [](const std::string& command) -> std::vector<std::string> {
         return {"kitty",
                 "--config",
                 "NONE",
                 "-o",
                 "font_family=DejaVu Sans Mono",
                 "-o",
                 "font_size=9",
                 "-o",
                 "window_padding_width=0",
                 "-o",
                 "initial_window_width=80c",
                 "-o",
                 "initial_window_height=30c",
                 "-o",
                 "remember_window_size=no",
                 "-o",
                 "update_check_interval=0",
                 "sh",
                 "-c",
                 command};
     }},
};

void TimeInTerminal(const RealTerminal& terminal, const char* self, const fs::path& png, int mode,
                    const fs::path& work) {
    if (!OnPath(terminal.program) || !OnPath("Xvfb")) {
        std::printf("%s or Xvfb isn't installed: no time in it\n", terminal.program);
        return;
    }
    const fs::path result = work / (std::string(terminal.program) + "-" + std::to_string(mode));
    const std::string display = ":" + std::to_string(90 + getpid() % 100);
    const pid_t server = fork();
    if (server == 0) {
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "+extension", "GLX",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    const std::string command = std::string(self) + " --inside-terminal " +
                                GraphicsProtocolName(terminal.protocol) + ' ' + png.string() + ' ' +
                                std::to_string(mode) + ' ' + result.string();
    const std::vector<std::string> arguments = terminal.arguments(command);
    const pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        testing_support::ExecOrExit(arguments);
    }
    waitpid(child, nullptr, 0);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    double seconds = -1;
    int cw = 0, ch = 0;
    std::ifstream(result) >> seconds >> cw >> ch;
    if (seconds < 0) {
        std::printf("%s, mode %d: no answer\n", terminal.description, mode);
        return;
    }
    std::printf(
        "%s at 80×30 cells of %d×%d, mode %d: the %d %s steps of a fade shown in %.3f s against "
        "the fade's %.3f s (%.0f%%; target <= 100%%: %s)\n",
        terminal.description, cw, ch, mode, kFadeSteps, GraphicsProtocolName(terminal.protocol),
        seconds, kFadeSteps / 70.0, 100 * seconds * 70 / kFadeSteps,
        seconds <= kFadeSteps / 70.0 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--inside-terminal") {
        const auto protocol = GraphicsSetting(argv[2]);
        if (!protocol) return 1;
        return FadeInsideTerminal(*protocol, argv[3], std::atoi(argv[4]), argv[5]);
    }
    // The presentation headless to its title screen: its capture holds both picture screens.
    testing_support::RunOptions options;
    options.program = "campo";
    const testing_support::RunResult run = testing_support::RunHeadless(options);
    fs::path presenter, title;
    for (const testing_support::Snapshot& snapshot : run.snapshots) {
        const fs::path png = run.capture_dir / (snapshot.name + ".png");
        if (snapshot.mode == 12 && presenter.empty()) presenter = png;
        if (snapshot.mode == 13) title = png;
    }
    Screen screen;
    if (presenter.empty() || title.empty()) {
        std::fprintf(stderr, "the presentation's capture has no picture screens\n");
        return 1;
    }
    for (const auto& [what, png, mode] :
         {std::tuple{"presenter screen (mode 12)", presenter, 12},
          std::tuple{"title over the picture (mode 13)", title, 13}}) {
        if (!ReadScreen(png, mode, screen)) return 1;
        Report(what, screen, 30, 80, 8, 15);
        Report(what, screen, 50, 160, 10, 20);
    }
    for (const RealTerminal& terminal : kRealTerminals) {
        TimeInTerminal(terminal, argv[0], presenter, 12, run.capture_dir);
        TimeInTerminal(terminal, argv[0], title, 13, run.capture_dir);
    }
    return 0;
}
