#include "console/backends/terminal/sixel_picture.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace console::terminal {

namespace {

void AppendNumber(std::string& out, int value) { out += std::to_string(value); }

// A run of one sixel character: repeated as "!count" where that is shorter.
void AppendRun(std::string& out, char sixel, int count) {
    if (count <= 3) {
        out.append(size_t(count), sixel);
    } else {
        out += '!';
        AppendNumber(out, count);
        out += sixel;
    }
}

}  // namespace

void AppendSixelRows(const ScreenView& view, const PicturePlace& place, int first_row, int end_row,
                     int cell_height, std::string& out) {
    const ModeInfo& mode = *view.mode;
    const int width = place.width;
    const int y_begin = first_row * cell_height;
    const int y_end = std::min(place.height, end_row * cell_height);
    if (width <= 0 || y_end <= y_begin) return;

    // The source pixel of each picture column and row.
    std::vector<int> source_x(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) source_x[size_t(x)] = int(int64_t(x) * mode.width / width);
    auto source_y = [&](int y) { return int(int64_t(y) * mode.height / place.height); };

    // The colours used, defined once at the start.
    std::array<bool, 256> used{};
    for (int y = y_begin; y < y_end; ++y) {
        const uint8_t* line = view.pixels.data() + size_t(source_y(y)) * mode.width;
        for (int x = 0; x < mode.width; ++x) used[line[x]] = true;
    }

    out += "\x1b[";
    AppendNumber(out, place.top + first_row + 1);
    out += ';';
    AppendNumber(out, place.left + 1);
    out += 'H';
    // P2=1: pixels not drawn stay as they are; raster attributes: square pixels, the size.
    out += "\x1bP0;1;0q\"1;1;";
    AppendNumber(out, width);
    out += ';';
    AppendNumber(out, y_end - y_begin);
    for (int v = 0; v < mode.colours; ++v) {
        if (!used[size_t(v)]) continue;
        const Rgb6 c = view.ColourOf(uint8_t(v));
        out += '#';
        AppendNumber(out, v);
        out += ";2;";
        AppendNumber(out, SixelLevel(c.red));
        out += ';';
        AppendNumber(out, SixelLevel(c.green));
        out += ';';
        AppendNumber(out, SixelLevel(c.blue));
    }

    // Per band: each colour's six bits at each column, and how far right the colour reaches.
    std::vector<uint8_t> bits(size_t(256) * width);
    std::array<int, 256> last{};
    std::vector<int> colours;
    for (int band = y_begin; band < y_end; band += 6) {
        colours.clear();
        const int rows = std::min(6, y_end - band);
        for (int k = 0; k < rows; ++k) {
            const uint8_t* line = view.pixels.data() + size_t(source_y(band + k)) * mode.width;
            for (int x = 0; x < width; ++x) {
                const uint8_t v = line[source_x[size_t(x)]];
                uint8_t* row = &bits[size_t(v) * width];
                if (last[v] == 0) {
                    colours.push_back(v);
                    last[v] = -1;  // listed; reaches nowhere yet
                }
                row[x] |= uint8_t(1 << k);
                if (x + 1 > last[v]) last[v] = x + 1;
            }
        }
        for (size_t i = 0; i < colours.size(); ++i) {
            const int v = colours[i];
            uint8_t* row = &bits[size_t(v) * width];
            out += '#';
            AppendNumber(out, v);
            char run_char = 0;
            int run = 0;
            for (int x = 0; x < last[v]; ++x) {
                const char sixel = char(63 + row[x]);
                if (sixel == run_char) {
                    ++run;
                } else {
                    if (run > 0) AppendRun(out, run_char, run);
                    run_char = sixel;
                    run = 1;
                }
                row[x] = 0;
            }
            if (run > 0) AppendRun(out, run_char, run);
            last[v] = 0;
            if (i + 1 < colours.size()) out += '$';  // back to the band's start
        }
        if (band + 6 < y_end) out += '-';  // the next band
    }
    out += "\x1b\\";
}

}  // namespace console::terminal
