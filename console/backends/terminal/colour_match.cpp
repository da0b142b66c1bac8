#include "console/backends/terminal/colour_match.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace console::terminal {

namespace {

// sRGB components are gamma-encoded; Oklab starts from linear light.
float Linear(uint8_t component) {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double c = i / 255.0;
            t[size_t(i)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table[component];
}

// Weights of the parts of the distance against lightness: a change of hue, and chroma lost
// beyond a little (on top of its share as a chroma difference), so that a colour only just
// off grey may go to a grey of the same lightness but a clearly coloured one keeps a colour.
// Tried on the presentation's picture, these keep each of its colourful entries within 30° of
// its hue in xterm's 256 colours, and its dull darks as greys rather than dark reds.
constexpr float kHueWeight = 4;
constexpr float kChromaLossWeight = 32;
constexpr float kChromaThatMayGo = 0.03f;

}  // namespace

// Björn Ottosson's matrices (2020), from linear sRGB through cone responses.
Oklab ToOklab(Rgb8 rgb) {
    const float r = Linear(rgb.red), g = Linear(rgb.green), b = Linear(rgb.blue);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float Chroma(Oklab colour) { return std::hypot(colour.a, colour.b); }

size_t NearestPerceived(Oklab wanted, std::span<const Oklab> table) {
    const float wanted_chroma = Chroma(wanted);
    size_t best = 0;
    float best_distance = INFINITY;
    for (size_t i = 0; i < table.size(); ++i) {
        const Oklab& c = table[i];
        const float dl = wanted.lightness - c.lightness, da = wanted.a - c.a, db = wanted.b - c.b;
        const float dc = wanted_chroma - Chroma(c);
        const float hue_squared = std::max(0.0f, da * da + db * db - dc * dc);
        const float lost = std::max(0.0f, dc - kChromaThatMayGo);
        const float distance =
            dl * dl + dc * dc + kHueWeight * hue_squared + kChromaLossWeight * lost * lost;
        if (distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

}  // namespace console::terminal
