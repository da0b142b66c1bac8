// Whole GIF files through the picture decoder into a 320×200 frame buffer and the console's
// own port-style colour table. Besides what the sanitizers catch, a refusal or a header cut
// short must leave the colour table and the screen untouched.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console/dac.h"
#include "presentation/gif_decoder.h"

namespace {

class FuzzVga final : public VgaTarget {
public:
    FuzzVga() : frame_(kFrameBufferBytes, 0xEE) { dac_.SetDefaults(13); }

    uint8_t In(uint16_t port) override {
        if (port == kDacDataPort) return dac_.ReadData();
        if (port == kDacPixelMaskPort) return dac_.mask;
        return 0;
    }
    void Out(uint16_t port, uint8_t value) override {
        touched_ = true;
        switch (port) {
            case kDacPixelMaskPort:
                dac_.mask = value;
                break;
            case kDacReadIndexPort:
                dac_.SetReadIndex(value);
                break;
            case kDacWriteIndexPort:
                dac_.SetWriteIndex(value);
                break;
            case kDacDataPort:
                dac_.WriteData(value);
                break;
        }
    }
    void FillScreen(uint8_t colour) override {
        touched_ = true;
        std::memset(frame_.data(), colour, frame_.size());
    }
    std::span<uint8_t> FrameBuffer() override {
        touched_ = true;
        return frame_;
    }
    bool touched() const { return touched_; }

private:
    console::Dac dac_;
    std::vector<uint8_t> frame_;
    bool touched_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzVga vga;
    GifOutcome outcome = DecodeGifPicture(std::span<const uint8_t>(data, size), vga);
    bool before_image = IsRefusal(outcome) || outcome == GifOutcome::HeaderEnded;
    if (before_image && vga.touched()) std::abort();  // nothing may be drawn or loaded
    if (IsRefusal(outcome) && RefusalMessage(outcome).empty()) std::abort();
    return 0;
}
