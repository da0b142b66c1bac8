#include "tests/window/windowed_program.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "console/backends/window/window_geometry.h"

namespace window_test {

namespace fs = std::filesystem;

fs::path MakeTempFolder(const std::string& stem) {
    std::string pattern = (fs::temp_directory_path() / (stem + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

WindowedProgram::WindowedProgram(const fs::path& program, const std::string& display,
                                 const fs::path& work,
                                 const std::map<std::string, std::string>& environment)
    : work_(work), capture_dir_(work / "capture"), stderr_file_(work / "stderr") {
    pid_ = fork();
    if (pid_ != 0) return;
    int null_fd = open("/dev/null", O_RDWR);
    int err = open(stderr_file_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    if (chdir(work.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    setenv("CAMPO_DISPLAY", "window", 1);
    setenv("CAMPO_CAPTURE", capture_dir_.c_str(), 1);
    setenv("CAMPO_CLOCK", "1999-12-25T10:30:00", 1);
    setenv("HOME", work.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // no sound card here, and no waiting for one
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

WindowedProgram::~WindowedProgram() {
    if (pid_ > 0 && !exit_status_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool WindowedProgram::HasExited() {
    if (exit_status_) return true;
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, WNOHANG) != pid_) return false;
    exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

std::optional<int> WindowedProgram::WaitForExit(std::chrono::milliseconds timeout) {
    auto give_up = std::chrono::steady_clock::now() + timeout;
    while (!HasExited()) {
        if (std::chrono::steady_clock::now() > give_up) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exit_status_ = -1;
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return exit_status_;
}

std::string WindowedProgram::Stderr() const { return ReadText(stderr_file_); }

std::optional<std::string> WindowedProgram::StartEnvironment(const std::string& name) const {
    std::string environ = ReadText("/proc/" + std::to_string(pid_) + "/environ");
    std::string prefix = name + "=";
    for (size_t start = 0; start < environ.size();) {
        size_t end = environ.find('\0', start);
        if (end == std::string::npos) end = environ.size();
        if (environ.compare(start, prefix.size(), prefix) == 0)
            return environ.substr(start + prefix.size(), end - start - prefix.size());
        start = end + 1;
    }
    return std::nullopt;
}

long WindowedProgram::CpuTicks() const {
    std::string stat = ReadText("/proc/" + std::to_string(pid_) + "/stat");
    size_t end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos) return -1;
    std::istringstream fields(stat.substr(end_of_name + 2));
    std::string field;
    long utime = 0, stime = 0;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number == 14) utime = std::stol(field);
        if (number == 15) stime = std::stol(field);
    }
    return utime + stime;
}

std::vector<fs::path> SnapshotFiles(const fs::path& capture_dir) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(capture_dir, error))
        if (entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

fs::path WaitForSnapshotWith(const fs::path& capture_dir, const std::string& text,
                             std::chrono::milliseconds timeout) {
    auto give_up = std::chrono::steady_clock::now() + timeout;
    do {
        for (const fs::path& file : SnapshotFiles(capture_dir))
            if (ReadText(file).find(text) != std::string::npos &&
                fs::exists(fs::path(file).replace_extension(".png")))
                return file;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < give_up);
    return {};
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

Picture ReadPng(const fs::path& file) {
    Picture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return picture;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return picture;
    }
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.resize(size_t(picture.width) * picture.height);
    for (size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] =
            uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
    return picture;
}

int CountMismatches(const Picture& frame, const Picture& window) {
    if (frame.width <= 0 || window.width <= 0) return -1;
    using console::window::PictureRect;
    const auto rect = PictureRect(window.width, window.height);
    int mismatches = 0;
    for (int y = 0; y < frame.height; ++y) {
        const int wy = rect.y + int((y + 0.5) * rect.height / frame.height);
        for (int x = 0; x < frame.width; ++x) {
            const int wx = rect.x + int((x + 0.5) * rect.width / frame.width);
            if (frame.At(x, y) != window.At(wx, wy)) ++mismatches;
        }
    }
    return mismatches;
}

}  // namespace window_test
