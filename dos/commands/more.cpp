// more: shows its input a screen at a time; the input comes through a pipe, or from a file.
// A file is read as it is shown, a block at a time, so that its size never matters.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "cp850/cp850.h"
#include "dos/commands/commands.h"
#include "dos/pager.h"
#include "drives/dos_directory.h"

namespace fs = std::filesystem;

namespace dos {

namespace {

// Hands a text to the pager line by line as it arrives in pieces; stops at an end-of-file
// mark (Ctrl+Z). A line longer than `longest` is handed on in rows' worth of pieces, so that
// nothing larger is ever held.
class LineFeed {
public:
    LineFeed(Pager& pager, size_t longest) : pager_(pager), longest_(longest) {}

    // False once the person cancelled or the text ended.
    bool Take(std::string_view piece) {
        for (char c : piece) {
            if (c == '\x1A') {
                ended_ = true;
                return false;
            }
            if (c == '\n') {
                if (!line_.empty() && line_.back() == '\r') line_.pop_back();
                if (!Flush()) return false;
                continue;
            }
            line_ += c;
            if (line_.size() >= longest_ && !Flush()) return false;
        }
        return true;
    }
    // The last line, when the text does not end with one.
    bool Finish() { return line_.empty() || Flush(); }
    bool cancelled() const { return !ended_ && pager_.cancelled(); }

private:
    bool Flush() {
        bool shown = pager_.Line(line_);
        line_.clear();
        return shown;
    }
    Pager& pager_;
    size_t longest_;
    std::string line_;
    bool ended_ = false;
};

drives::Result<fs::path> FileArgument(CommandContext& context, const std::string& dos_path) {
    auto host = context.drives.ToHost(dos_path);
    std::error_code error;
    if (!host) return host.error();
    if (!fs::is_regular_file(*host, error))
        return drives::Error{drives::ErrorCode::FileNotFound,
                             drives::DriveMap::ToDosText(*context.drives.Locate(dos_path))};
    return *host;
}

// Pages a file from its start, to its end or until the person stops it.
drives::Status PageFile(LineFeed& feed, const fs::path& host) {
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return drives::HostFailure(errno, {});
    posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    // A buffer for the file, not a fixed one in every thread: a short file takes little.
    constexpr size_t kLargest = size_t(64) << 10, kSmallest = 512;
    struct stat info {};
    size_t size = fstat(fd, &info) == 0 && info.st_size >= 0
                      ? std::clamp(size_t(info.st_size) + 1, kSmallest, kLargest)
                      : kLargest;
    std::unique_ptr<char[]> buffer(new char[size]);
    bool going = true;
    ssize_t got = 0;
    while (going && (got = read(fd, buffer.get(), size)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        going = feed.Take(std::string_view(buffer.get(), size_t(got)));
    }
    int failure = errno;
    close(fd);
    if (got < 0 && going) return drives::HostFailure(failure, {});
    return drives::Success();
}

}  // namespace

drives::Status RunMore(CommandContext& context, const CommandWords& words) {
    std::optional<fs::path> file;
    if (context.input_file) {
        file = *context.input_file;
    } else if (!context.piped_input) {
        if (words.arguments.empty()) {
            context.terminal.WriteLine("Uso: orden | more, o more archivo"_cp850);
            return AlreadyReported();
        }
        auto named = FileArgument(context, words.arguments[0]);
        if (!named) return named.error();
        file = *named;
    }
    Pager pager(context, context.terminal.Rows() - 1, "-- Más --"_cp850.data(),
                PromptAfterKey::Erase);
    int columns = context.terminal.Columns() > 0 ? context.terminal.Columns() : 80;
    LineFeed feed(pager, size_t(columns) * 256);
    drives::Status read = drives::Success();
    if (!file)
        feed.Take(*context.piped_input);
    else if (!file->empty())  // NUL gives nothing
        read = PageFile(feed, *file);
    if (!read) return read;
    if (!feed.cancelled()) feed.Finish();
    if (feed.cancelled()) return AlreadyReported();
    return drives::Success();
}

}  // namespace dos
