// The blocks of a GIF file before its first image's data, read in file order: signature, logical
// screen descriptor, global colour table, extensions (all skipped), image descriptor and the LZW
// minimum code size. Refusals come before the DAC or the screen is touched.

#include "presentation/gif_decoder.h"

#include "presentation/gif_lzw.h"
#include "presentation/gif_reader.h"

namespace {

constexpr uint8_t kImageSeparator = 0x2C;       // ","
constexpr uint8_t kExtensionIntroducer = 0x21;  // "!"

// Skips data sub-blocks up to and including the first one of length 0.
[[nodiscard]] bool SkipSubBlocks(GifReader& file) {
    for (;;) {
        uint8_t length = 0;
        if (!file.ReadByte(length)) return false;
        if (length == 0) return true;
        if (!file.Skip(length)) return false;
    }
}

// Entry i of the table becomes DAC entry i, each component scaled from 0–255 to 0–63.
void LoadColourTable(std::span<const uint8_t> table, VgaPorts& ports) {
    ports.Out(kDacReadIndexPort, 0);
    ports.Out(kDacWriteIndexPort, 0);
    for (uint8_t component : table) ports.Out(kDacDataPort, component / 4);
}

}  // namespace

std::string_view RefusalMessage(GifOutcome outcome) {
    switch (outcome) {
        case GifOutcome::BadScreenDescriptor:
            return "Bad screen descriptor.";
        case GifOutcome::UnknownExtensionType:
            return "Unknown extension type.";
        case GifOutcome::LocalColormap:
            return "Can't handle local colormaps.";
        default:
            return {};
    }
}

GifOutcome DecodeGifPicture(std::span<const uint8_t> bytes, VgaTarget& vga) {
    GifReader file(bytes);

    // Signature and version, then the logical screen size: neither is used.
    int16_t screen_width = 0, screen_height = 0;
    uint8_t screen_packed = 0, background = 0, aspect = 0;
    if (!file.Skip(6) || !file.ReadWord(screen_width) || !file.ReadWord(screen_height) ||
        !file.ReadByte(screen_packed) || !file.ReadByte(background) || !file.ReadByte(aspect))
        return GifOutcome::HeaderEnded;
    if (aspect != 0) return GifOutcome::BadScreenDescriptor;

    std::span<const uint8_t> colour_table;
    bool has_colour_table = (screen_packed & 0x80) != 0;
    if (has_colour_table) {
        size_t entries = size_t(1) << ((screen_packed & 7) + 1);
        colour_table = file.TakeUpTo(entries * 3);
        if (colour_table.size() != entries * 3) return GifOutcome::HeaderEnded;
    }

    for (;;) {
        uint8_t block = 0;
        if (!file.ReadByte(block)) return GifOutcome::HeaderEnded;
        if (block == kImageSeparator) break;
        if (block != kExtensionIntroducer) return GifOutcome::UnknownExtensionType;
        uint8_t label = 0;
        if (!file.ReadByte(label) || !SkipSubBlocks(file)) return GifOutcome::HeaderEnded;
    }

    GifImagePlacement image;
    int16_t width = 0, height = 0;
    uint8_t image_packed = 0;
    if (!file.ReadWord(image.left) || !file.ReadWord(image.top) || !file.ReadWord(width) ||
        !file.ReadWord(height) || !file.ReadByte(image_packed))
        return GifOutcome::HeaderEnded;
    if (image_packed & 0x80) return GifOutcome::LocalColormap;
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    image.interlaced = (image_packed & 0x40) != 0;

    uint8_t minimum_code_size = 0;
    if (!file.ReadByte(minimum_code_size)) return GifOutcome::HeaderEnded;

    if (has_colour_table) LoadColourTable(colour_table, vga);
    vga.FillScreen(background);

    if (minimum_code_size > kLargestMinimumCodeSize) return GifOutcome::CodeSizeTooLarge;
    std::span<uint8_t> frame = vga.FrameBuffer();
    if (frame.size() < size_t(kFrameBufferBytes)) return GifOutcome::NoFrameBuffer;
    GifOutcome outcome = DecodeGifImageData(file, minimum_code_size, image, frame);
    vga.FrameBufferWritten();
    return outcome;
}
