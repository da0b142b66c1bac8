#include "gif_test_support.h"

#include <gif_lib.h>

#include <algorithm>
#include <fstream>

FakeVga::FakeVga() : dac(StartingDac()), frame(kFrameBufferBytes, 0xEE) {}

uint8_t FakeVga::In(uint16_t port) {
    if (port == kDacDataPort) return dac[size_t(read_position_++ % 768)];
    return 0;
}

void FakeVga::Out(uint16_t port, uint8_t value) {
    if (port == kDacReadIndexPort) read_position_ = value * 3;
    if (port == kDacWriteIndexPort) write_position_ = value * 3;
    if (port == kDacDataPort) {
        dac[size_t(write_position_++ % 768)] = value & 63;
        ++dac_writes;
    }
}

void FakeVga::FillScreen(uint8_t colour) {
    std::fill(frame.begin(), frame.end(), colour);
    ++fills;
}

std::array<uint8_t, 768> StartingDac() {
    std::array<uint8_t, 768> dac{};
    for (int i = 0; i < 768; ++i) dac[size_t(i)] = uint8_t((i * 7 + i / 3) % 64);
    return dac;
}

std::vector<uint8_t> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int r = 0; r < height; ++r) rows.push_back(r);
        return rows;
    }
    const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int r = starts[pass]; r < height; r += steps[pass]) rows.push_back(r);
    return rows;
}

std::optional<ExpectedScreen> ExpectedFromGiflib(const std::filesystem::path& file) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (!gif) return std::nullopt;
    std::optional<ExpectedScreen> result;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* extension = nullptr;
            if (DGifGetExtension(gif, &code, &extension) == GIF_ERROR) break;
            while (extension)
                if (DGifGetExtensionNext(gif, &extension) == GIF_ERROR) goto done;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE || DGifGetImageDesc(gif) == GIF_ERROR) break;
        {
            const GifImageDesc& d = gif->Image;
            ExpectedScreen screen;
            screen.dac = StartingDac();
            if (gif->SColorMap)
                for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
                    const GifColorType& c = gif->SColorMap->Colors[i];
                    screen.dac[size_t(i * 3)] = c.Red / 4;
                    screen.dac[size_t(i * 3 + 1)] = c.Green / 4;
                    screen.dac[size_t(i * 3 + 2)] = c.Blue / 4;
                }
            screen.frame.assign(kFrameBufferBytes, uint8_t(gif->SBackGroundColor));
            std::vector<GifPixelType> line(size_t(std::max(d.Width, 1)));
            bool whole = true;
            for (int r : RowOrder(d.Height, d.Interlace)) {
                if (DGifGetLine(gif, line.data(), d.Width) == GIF_ERROR) {
                    whole = false;
                    break;
                }
                int y = d.Top + r;
                if (y > kScreenHeight - 1) continue;
                for (int c = 0; c < d.Width; ++c) {
                    int x = d.Left + c;
                    if (x >= 0 && x < kScreenWidth && y >= 0)
                        screen.frame[size_t(y * kScreenWidth + x)] = line[size_t(c)];
                }
            }
            if (whole) result = std::move(screen);
        }
        break;
    }
done:
    DGifCloseFile(gif, &error);
    return result;
}
