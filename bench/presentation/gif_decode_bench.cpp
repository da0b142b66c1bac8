// Our GIF decoder against giflib on planilog.gif and on the shared corpus (tests/data/gif), each
// file decoded into a 320×200 index buffer. giflib is timed twice: stopped after the same
// screen row as ours (the rows below the screen are never decoded by ours), and reading the
// whole image. With the Wuffs release at hand (CMakeLists.txt), Wuffs decodes the first frame
// whole as well. The sides take turns round after round and each keeps its median, so that a
// change in the machine's load falls on all of them. Files that a side refuses or can't read
// whole are left out, so all do the same work.

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "presentation/gif_decoder.h"
#include "tests/presentation/gif_test_support.h"
#ifdef CAMPO_BENCH_WITH_WUFFS
#include "wuffs_side.h"
#endif

namespace fs = std::filesystem;

namespace {

constexpr double kTargetRatio = 0.5;  // ours / giflib stopped at the same row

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

// giflib's first image, rows placed into the 320×200 buffer as the screen shows them; with
// `to_last_screen_row`, no row is decoded after the last one (in file order) on the screen.
bool DecodeWithGiflib(const std::vector<uint8_t>& bytes, bool to_last_screen_row,
                      std::vector<uint8_t>& frame, std::vector<GifPixelType>& line) {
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
        std::vector<int> rows = RowOrder(d.Height, d.Interlace);
        if (to_last_screen_row) {
            size_t last = 0;
            for (size_t i = 0; i < rows.size(); ++i)
                if (d.Top + rows[i] < kScreenHeight) last = i;
            rows.resize(std::min(rows.size(), last + 1));
        }
        ok = true;
        for (int r : rows) {
            if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
                ok = false;
                break;
            }
            int y = d.Top + r;
            if (y < 0 || y >= kScreenHeight) continue;
            int left = std::max(0, d.Left), right = std::min(kScreenWidth, d.Left + d.Width);
            if (left < right)
                std::memcpy(frame.data() + y * kScreenWidth + left, line.data() + (left - d.Left),
                            size_t(right - left));
        }
        break;
    }
    DGifCloseFile(gif, &error);
    return ok;
}

struct Side {
    const char* name;
    std::function<bool(const std::vector<uint8_t>&)> decode;
    std::vector<double> seconds = {};  // per decode of the whole set, one a round

    double Median() {
        std::sort(seconds.begin(), seconds.end());
        return seconds[seconds.size() / 2];
    }
};

struct Sides {
    BufferVga vga;
    std::vector<uint8_t> frame = std::vector<uint8_t>(kFrameBufferBytes);
    std::vector<GifPixelType> line;
#ifdef CAMPO_BENCH_WITH_WUFFS
    WuffsGifSide wuffs;
#endif
    std::vector<Side> all;

    Sides() {
        all.push_back({"ours", [this](const std::vector<uint8_t>& f) {
                           GifOutcome outcome = DecodeGifPicture(f, vga);
                           return outcome == GifOutcome::EndCode ||
                                  outcome == GifOutcome::ScreenFilled ||
                                  outcome == GifOutcome::ImageFilled;
                       }});
        all.push_back({"giflib to the same row", [this](const std::vector<uint8_t>& f) {
                           return DecodeWithGiflib(f, true, frame, line);
                       }});
        all.push_back({"giflib whole", [this](const std::vector<uint8_t>& f) {
                           return DecodeWithGiflib(f, false, frame, line);
                       }});
#ifdef CAMPO_BENCH_WITH_WUFFS
        all.push_back(
            {"wuffs whole", [this](const std::vector<uint8_t>& f) { return wuffs.Decode(f); }});
#endif
    }
};

// Rounds of `decodes` decodes of every file by each side in turn.
void Time(Sides& sides, const std::vector<std::vector<uint8_t>>& files, int decodes, int rounds) {
    for (Side& side : sides.all) side.seconds.clear();
    for (int round = 0; round < rounds; ++round)
        for (Side& side : sides.all) {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < decodes; ++i)
                for (const auto& f : files) (void)side.decode(f);
            std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
            side.seconds.push_back(elapsed.count() / decodes);
        }
}

// One line a figure: each other side's time against ours, with its target.
bool Report(const std::string& what, Sides& sides) {
    const double ours = sides.all[0].Median();
    bool met = true;
    for (size_t i = 1; i < sides.all.size(); ++i) {
        Side& side = sides.all[i];
        const double ratio = ours / side.Median();
        std::string target;
        if (i == 1) {
            met = ratio <= kTargetRatio;
            char text[64];
            std::snprintf(text, sizeof text, "target <= %.2f: %s", kTargetRatio,
                          met ? "met" : "NOT MET");
            target = text;
        } else if (std::string(side.name) == "wuffs whole") {
            target = "aim 1.00";
        } else {
            target = "no target; giflib decodes rows below the screen too";
        }
        std::printf("%-34s ours %8.1f us, %-22s %8.1f us: ratio %.2f (%s)\n", what.c_str(),
                    ours * 1e6, side.name, side.Median() * 1e6, ratio, target.c_str());
    }
    return met;
}

}  // namespace

int main() {
    const fs::path build = CAMPO_BUILD_DIR, source = CAMPO_SOURCE_DIR;
    std::vector<uint8_t> planilog = ReadWholeFile(build / "data/imag/planilog.gif");
    if (planilog.empty()) {
        std::fprintf(stderr, "planilog.gif not found under %s\n", build.c_str());
        return 1;
    }

    Sides sides;
    std::vector<std::vector<uint8_t>> corpus;
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(source / "tests/data/gif"))
        if (entry.path().extension() == ".gif") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        std::vector<uint8_t> bytes = ReadWholeFile(path);
        bool every_side = true;
        for (Side& side : sides.all) every_side = every_side && side.decode(bytes);
        if (every_side) corpus.push_back(std::move(bytes));
    }

    std::printf("GIF decoding into a 320x200 index buffer, medians of interleaved rounds\n");
    bool met = true;
    Time(sides, {planilog}, 50, 21);
    met = Report("planilog.gif", sides) && met;
    Time(sides, corpus, 5, 21);
    met = Report("corpus (" + std::to_string(corpus.size()) + " of " +
                     std::to_string(paths.size()) + " files)",
                 sides) &&
          met;
#ifndef CAMPO_BENCH_WITH_WUFFS
    std::printf("(wuffs not compared: configure with -DCAMPO_WUFFS_C=<path of wuffs-v0.4.c>)\n");
#endif
    (void)met;
    return 0;
}
