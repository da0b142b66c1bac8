#pragma once
// Picking the nearest of a terminal's few colours as the eye sees it: distances in Oklab, a
// colour space where equal steps look equally far apart, with a change of hue and a loss of
// colourfulness counted extra, so that a dull brown or green goes to a brown or green of the
// table rather than to the grey or pink that is a little nearer in lightness.

#include <cstddef>
#include <span>

#include "console/backends/terminal/terminal_colour.h"

namespace console::terminal {

struct Oklab {
    float lightness = 0, a = 0, b = 0;  // a: green to red, b: blue to yellow
};

Oklab ToOklab(Rgb8 rgb);
float Chroma(Oklab colour);  // 0 for greys

// The index in `table` of the colour nearest to `wanted`.
size_t NearestPerceived(Oklab wanted, std::span<const Oklab> table);

}  // namespace console::terminal
