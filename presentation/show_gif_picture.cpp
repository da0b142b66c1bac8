#include "presentation/show_gif_picture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "presentation/console_vga.h"
#include "presentation/gif_decoder.h"

namespace {

constexpr int kPictureChannel = 1;
// The decoder reads strictly forward and stops at the first image's end; a picture for a
// 320×200 screen is a few tens of kilobytes, so more than this is never needed.
constexpr int64_t kLargestPictureBytes = int64_t(16) << 20;

}  // namespace

void ShowGifPicture(std::string_view dos_path) {
    if (!TryOpenFile(dos_path, FileMode::Bytes, kPictureChannel)) return;
    int64_t length = std::clamp<int64_t>(FileLength(kPictureChannel), 0, kLargestPictureBytes);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    bytes.resize(ReadBytes(kPictureChannel, bytes));

    GifOutcome outcome = DecodeGifPicture(bytes, ConsoleVgaPorts());
    if (IsRefusal(outcome)) {
        PrintLine(RefusalMessage(outcome));
        EndProgram();
    }
}
