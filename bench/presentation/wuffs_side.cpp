#include "wuffs_side.h"

#include <cstdlib>
#include <vector>

#define WUFFS_IMPLEMENTATION
#define WUFFS_CONFIG__MODULES
#define WUFFS_CONFIG__MODULE__BASE
#define WUFFS_CONFIG__MODULE__GIF
#define WUFFS_CONFIG__MODULE__LZW
#include "wuffs-v0.4.c"

struct WuffsGifSide::Buffers {
    std::vector<uint8_t> decoder, pixels, work;
};

WuffsGifSide::WuffsGifSide() : buffers_(std::make_unique<Buffers>()) {
    buffers_->decoder.resize(sizeof__wuffs_gif__decoder());
}

WuffsGifSide::~WuffsGifSide() = default;

bool WuffsGifSide::Decode(std::span<const uint8_t> file) {
    auto* decoder = reinterpret_cast<wuffs_gif__decoder*>(buffers_->decoder.data());
    wuffs_base__status status =
        wuffs_gif__decoder__initialize(decoder, buffers_->decoder.size(), WUFFS_VERSION,
                                       WUFFS_INITIALIZE__LEAVE_INTERNAL_BUFFERS_UNINITIALIZED);
    if (!wuffs_base__status__is_ok(&status)) return false;
    wuffs_base__io_buffer source =
        wuffs_base__ptr_u8__reader(const_cast<uint8_t*>(file.data()), file.size(), true);
    wuffs_base__image_config config{};
    status = wuffs_gif__decoder__decode_image_config(decoder, &config, &source);
    if (!wuffs_base__status__is_ok(&status)) return false;
    const uint32_t width = wuffs_base__pixel_config__width(&config.pixcfg);
    const uint32_t height = wuffs_base__pixel_config__height(&config.pixcfg);
    wuffs_base__pixel_config__set(&config.pixcfg, WUFFS_BASE__PIXEL_FORMAT__INDEXED__BGRA_BINARY,
                                  WUFFS_BASE__PIXEL_SUBSAMPLING__NONE, width, height);
    // An indexed pixel buffer holds its palette after the pixels.
    buffers_->pixels.resize(size_t(width) * height + 1024);
    wuffs_base__pixel_buffer pixels{};
    status = wuffs_base__pixel_buffer__set_from_slice(
        &pixels, &config.pixcfg,
        wuffs_base__make_slice_u8(buffers_->pixels.data(), buffers_->pixels.size()));
    if (!wuffs_base__status__is_ok(&status)) return false;
    buffers_->work.resize(size_t(wuffs_gif__decoder__workbuf_len(decoder).max_incl));
    status = wuffs_gif__decoder__decode_frame(
        decoder, &pixels, &source, WUFFS_BASE__PIXEL_BLEND__SRC,
        wuffs_base__make_slice_u8(buffers_->work.data(), buffers_->work.size()), nullptr);
    return wuffs_base__status__is_ok(&status);
}
