#include "presentation/show_gif_picture.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "presentation/console_vga.h"
#include "presentation/gif_decoder.h"

namespace {

constexpr int kPictureChannel = 1;

}  // namespace

void ShowGifPicture(std::string_view dos_path) {
    if (!TryOpenFile(dos_path, FileMode::Bytes, kPictureChannel)) return;
    // The file whole, however long: its image may come after extensions of any size.
    std::vector<uint8_t> bytes(
        static_cast<size_t>(std::max<int64_t>(FileLength(kPictureChannel), 0)));
    bytes.resize(ReadBytes(kPictureChannel, bytes));

    GifOutcome outcome = DecodeGifPicture(bytes, ConsoleVgaPorts());
    if (IsRefusal(outcome)) {
        PrintLine(RefusalMessage(outcome));
        EndProgram();
    }
}
