// make-planilog: the presentation's picture, a survey sheet of 320×200 pixels: shaded relief in
// hypsometric tints, contour lines with heavier index contours, and a triangulation network
// between stations on the heights, inside a neat line with graticule ticks.
//
// Colour-table entries 1, 14 and 40 are kept out of the picture for the title drawn over it:
// light colours that stand out against the darkish relief.
//
// make-planilog OUTPUT.gif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "gif_writing.h"

namespace {

constexpr int kWidth = 320, kHeight = 200;

// Entries of the colour table.
constexpr int kTitleColour = 1, kVersionColour = 14, kProductColour = 40;
constexpr int kContour = 41, kIndexContour = 42, kNetworkLine = 43, kStation = 44, kNeatLine = 45;
constexpr int kWater = 46;
constexpr int kFirstTint = 48, kTintBands = 8, kShadeLevels = 24;  // entries 48 to 239

struct Hill {
    double x, y, height, radius;
};

// A few hills and a ridge on a gently rising plain; units are metres over pixels.
double Elevation(double x, double y) {
    static const Hill hills[] = {
        {60, 50, 420, 45},  {150, 40, 360, 38},  {250, 60, 480, 50}, {290, 150, 300, 40},
        {90, 150, 340, 42}, {190, 120, 260, 55}, {20, 110, 180, 30}, {220, 185, 200, 35},
    };
    double h = 80 + 0.35 * x + 0.2 * y;
    for (const Hill& hill : hills) {
        double dx = x - hill.x, dy = y - hill.y;
        h += hill.height * std::exp(-(dx * dx + dy * dy) / (2 * hill.radius * hill.radius));
    }
    // A ridge running from the north-west hill to the east, and small-scale roughness.
    double along = (x - 60) * 0.9 + (y - 50) * 0.2;
    double across = -(x - 60) * 0.2 + (y - 50) * 0.9;
    if (along > 0 && along < 220)
        h += 140 * std::exp(-across * across / 300.0) * std::sin(M_PI * along / 220);
    h += 9 * std::sin(x * 0.21 + std::cos(y * 0.17) * 2) * std::cos(y * 0.23 - x * 0.05);
    return h;
}

std::vector<Rgb8> MakeColourTable() {
    std::vector<Rgb8> table(256, Rgb8{0, 0, 0});
    table[kTitleColour] = {255, 255, 255};
    table[kVersionColour] = {255, 232, 40};
    table[kProductColour] = {255, 120, 40};
    table[kContour] = {92, 58, 30};
    table[kIndexContour] = {60, 34, 16};
    table[kNetworkLine] = {20, 16, 24};
    table[kStation] = {220, 30, 30};
    table[kNeatLine] = {16, 16, 16};
    table[kWater] = {40, 70, 120};
    // Hypsometric tints from lowland green to upland brown, each in shades from dark to light,
    // held darkish so that the light title reads over them.
    const double tints[kTintBands][3] = {
        {70, 120, 70},  {100, 135, 75}, {135, 145, 80},  {160, 145, 85},
        {165, 130, 80}, {155, 115, 80}, {150, 120, 100}, {160, 150, 140},
    };
    for (int band = 0; band < kTintBands; ++band)
        for (int shade = 0; shade < kShadeLevels; ++shade) {
            double light = 0.30 + 0.55 * shade / (kShadeLevels - 1);
            auto c = [&](int k) { return uint8_t(std::clamp(tints[band][k] * light, 0.0, 255.0)); };
            table[size_t(kFirstTint + band * kShadeLevels + shade)] = {c(0), c(1), c(2)};
        }
    return table;
}

void DrawSegment(std::vector<uint8_t>& pixels, int x0, int y0, int x1, int y1, uint8_t colour) {
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, error = dx + dy;
    for (;;) {
        if (x0 >= 0 && x0 < kWidth && y0 >= 0 && y0 < kHeight)
            pixels[size_t(y0 * kWidth + x0)] = colour;
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * error;
        if (e2 >= dy) error += dy, x0 += sx;
        if (e2 <= dx) error += dx, y0 += sy;
    }
}

void DrawReliefAndContours(std::vector<uint8_t>& pixels) {
    std::vector<double> h(size_t(kWidth * kHeight));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) h[size_t(y * kWidth + x)] = Elevation(x, y);
    auto at = [&](int x, int y) {
        return h[size_t(std::clamp(y, 0, kHeight - 1) * kWidth + std::clamp(x, 0, kWidth - 1))];
    };
    const double lowest = *std::min_element(h.begin(), h.end());
    const double highest = *std::max_element(h.begin(), h.end());
    constexpr double kContourInterval = 25, kWaterLevel = 118;

    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            double v = at(x, y);
            // Light from the north-west, as on a printed sheet.
            double gx = (at(x + 1, y) - at(x - 1, y)) / 2, gy = (at(x, y + 1) - at(x, y - 1)) / 2;
            double nx = -gx / 6, ny = -gy / 6, nz = 1;
            double length = std::sqrt(nx * nx + ny * ny + nz * nz);
            double lit = (nx * -0.6 + ny * -0.6 + nz * 0.53) / length;
            int shade = std::clamp(int(std::lround((lit + 0.2) / 1.2 * (kShadeLevels - 1))), 0,
                                   kShadeLevels - 1);
            int band =
                std::clamp(int((v - lowest) / (highest - lowest) * kTintBands), 0, kTintBands - 1);
            uint8_t colour = uint8_t(kFirstTint + band * kShadeLevels + shade);
            if (v < kWaterLevel) colour = kWater;

            int level = int(std::floor(v / kContourInterval));
            bool crosses = int(std::floor(at(x + 1, y) / kContourInterval)) != level ||
                           int(std::floor(at(x, y + 1) / kContourInterval)) != level;
            if (crosses && v >= kWaterLevel) colour = (level % 5 == 4) ? kIndexContour : kContour;
            pixels[size_t(y * kWidth + x)] = colour;
        }
}

void DrawTriangulationNetwork(std::vector<uint8_t>& pixels) {
    struct Station {
        int x, y;
    };
    static const Station stations[] = {
        {60, 50},  {150, 40},  {250, 60}, {292, 148}, {90, 150},  {190, 118},
        {22, 110}, {218, 182}, {300, 22}, {14, 20},   {140, 190},
    };
    static const int sides[][2] = {
        {0, 1}, {1, 2}, {0, 6}, {0, 9}, {9, 6},  {0, 5},  {1, 5},  {2, 5}, {2, 8}, {1, 8}, {2, 3},
        {5, 3}, {5, 4}, {0, 4}, {6, 4}, {4, 10}, {5, 10}, {10, 7}, {5, 7}, {7, 3}, {1, 9},
    };
    for (const auto& side : sides)
        DrawSegment(pixels, stations[side[0]].x, stations[side[0]].y, stations[side[1]].x,
                    stations[side[1]].y, kNetworkLine);
    // Each station as the surveyor's triangle with a centre dot.
    for (const Station& s : stations) {
        DrawSegment(pixels, s.x - 3, s.y + 2, s.x + 3, s.y + 2, kStation);
        DrawSegment(pixels, s.x - 3, s.y + 2, s.x, s.y - 3, kStation);
        DrawSegment(pixels, s.x + 3, s.y + 2, s.x, s.y - 3, kStation);
        pixels[size_t(s.y * kWidth + s.x)] = kNetworkLine;
    }
}

void DrawNeatLine(std::vector<uint8_t>& pixels) {
    DrawSegment(pixels, 2, 2, kWidth - 3, 2, kNeatLine);
    DrawSegment(pixels, 2, kHeight - 3, kWidth - 3, kHeight - 3, kNeatLine);
    DrawSegment(pixels, 2, 2, 2, kHeight - 3, kNeatLine);
    DrawSegment(pixels, kWidth - 3, 2, kWidth - 3, kHeight - 3, kNeatLine);
    for (int x = 42; x < kWidth - 3; x += 40) {
        DrawSegment(pixels, x, 2, x, 6, kNeatLine);
        DrawSegment(pixels, x, kHeight - 7, x, kHeight - 3, kNeatLine);
    }
    for (int y = 42; y < kHeight - 3; y += 40) {
        DrawSegment(pixels, 2, y, 6, y, kNeatLine);
        DrawSegment(pixels, kWidth - 7, y, kWidth - 3, y, kNeatLine);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-planilog OUTPUT.gif\n");
        return 1;
    }
    GifImageToWrite image;
    image.width = kWidth;
    image.height = kHeight;
    image.background = kNeatLine;
    image.colours = MakeColourTable();
    image.pixels.assign(size_t(kWidth * kHeight), 0);
    DrawReliefAndContours(image.pixels);
    DrawTriangulationNetwork(image.pixels);
    DrawNeatLine(image.pixels);
    WriteGifWithGiflib(argv[1], image);
    return 0;
}
