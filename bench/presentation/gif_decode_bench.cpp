// Our GIF decoder against giflib: planilog.gif and a corpus, each file decoded into a 320×200
// index buffer again and again, the best of several rounds kept. Prints each side's time per
// decode and the ratio giflib / ours (above 1: ours is faster). Files that either side refuses
// or can't read whole are left out, so both do the same work.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "presentation/gif_decoder.h"

namespace fs = std::filesystem;

namespace {

class BufferVga final : public VgaTarget {
public:
    uint8_t In(uint16_t) override { return 0; }
    void Out(uint16_t port, uint8_t value) override {
        if (port == kDacWriteIndexPort) position_ = value * 3;
        if (port == kDacDataPort) dac_[size_t(position_++ % 768)] = value;
    }
    void FillScreen(uint8_t colour) override { std::memset(frame_.data(), colour, frame_.size()); }
    std::span<uint8_t> FrameBuffer() override { return frame_; }

private:
    std::array<uint8_t, kFrameBufferBytes> frame_{};
    std::array<uint8_t, 768> dac_{};
    int position_ = 0;
};

struct MemoryFile {
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* file = static_cast<MemoryFile*>(gif->UserData);
    size_t n = std::min(size_t(length), file->bytes->size() - file->position);
    std::memcpy(out, file->bytes->data() + file->position, n);
    file->position += n;
    return int(n);
}

// giflib's first image, rows placed into the 320×200 buffer as the screen shows them.
bool DecodeWithGiflib(const std::vector<uint8_t>& bytes, std::vector<uint8_t>& frame,
                      std::vector<GifPixelType>& line) {
    MemoryFile file{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&file, ReadFromMemory, &error);
    if (!gif) return false;
    bool ok = false;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code;
            GifByteType* extension;
            if (DGifGetExtension(gif, &code, &extension) == GIF_ERROR) break;
            while (extension && DGifGetExtensionNext(gif, &extension) != GIF_ERROR) {
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) break;
        const GifImageDesc& d = gif->Image;
        std::memset(frame.data(), gif->SBackGroundColor, frame.size());
        line.resize(size_t(std::max(d.Width, 1)));
        static const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
        ok = true;
        for (int pass = 0; pass < (d.Interlace ? 4 : 1) && ok; ++pass)
            for (int r = d.Interlace ? starts[pass] : 0; r < d.Height;
                 r += d.Interlace ? steps[pass] : 1) {
                if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
                    ok = false;
                    break;
                }
                int y = d.Top + r;
                if (y < 0 || y >= kScreenHeight) continue;
                int left = std::max(0, d.Left), right = std::min(kScreenWidth, d.Left + d.Width);
                if (left < right)
                    std::memcpy(frame.data() + y * kScreenWidth + left,
                                line.data() + (left - d.Left), size_t(right - left));
            }
        break;
    }
    DGifCloseFile(gif, &error);
    return ok;
}

template <class Decode>
double BestSecondsPerDecode(Decode decode, int decodes) {
    double best = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < decodes; ++i) decode();
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / decodes);
    }
    return best;
}

std::vector<uint8_t> ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Measure {
    double ours = 0, giflib = 0;
};

Measure Time(const std::vector<std::vector<uint8_t>>& files, int decodes) {
    BufferVga vga;
    std::vector<uint8_t> frame(kFrameBufferBytes);
    std::vector<GifPixelType> line;
    Measure m;
    m.ours = BestSecondsPerDecode(
        [&] {
            for (const auto& f : files) (void)DecodeGifPicture(f, vga);
        },
        decodes);
    m.giflib = BestSecondsPerDecode(
        [&] {
            for (const auto& f : files) (void)DecodeWithGiflib(f, frame, line);
        },
        decodes);
    return m;
}

void Report(const char* what, size_t files, const Measure& m) {
    std::printf("%-28s %3zu file(s)  ours %8.1f us  giflib %8.1f us  ratio %.2f\n", what, files,
                m.ours * 1e6, m.giflib * 1e6, m.giflib / m.ours);
}

}  // namespace

int main() {
    const fs::path build = CAMPO_BUILD_DIR, source = CAMPO_SOURCE_DIR;
    std::vector<uint8_t> planilog = ReadWholeFile(build / "data/imag/planilog.gif");
    if (planilog.empty()) {
        std::fprintf(stderr, "planilog.gif not found under %s\n", build.c_str());
        return 1;
    }

    std::vector<std::vector<uint8_t>> corpus;
    for (const fs::path& dir : {source / "tests/data/gif", build / "tests/data/gif-made"}) {
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".gif") continue;
            std::vector<uint8_t> bytes = ReadWholeFile(entry.path());
            BufferVga vga;
            std::vector<uint8_t> frame(kFrameBufferBytes);
            std::vector<GifPixelType> line;
            GifOutcome outcome = DecodeGifPicture(bytes, vga);
            bool ours_drew = outcome == GifOutcome::EndCode || outcome == GifOutcome::ScreenFilled;
            if (ours_drew && DecodeWithGiflib(bytes, frame, line))
                corpus.push_back(std::move(bytes));
        }
    }

    std::printf("GIF decoding into a 320x200 index buffer (best of 5 rounds)\n");
    Report("planilog.gif", 1, Time({planilog}, 200));
    Report("corpus", corpus.size(), Time(corpus, 20));
    return 0;
}
