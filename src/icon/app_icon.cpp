/*
 * Draws the icon by sampling geometry, without any graphics library. The tile and the glyph are
 * first scaled to the requested size; each pixel then counts how many of its sample points fall in
 * the tile and on the glyph, and those two counts give its opacity and its mix of blue and white.
 */
#include "icon/app_icon.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace pentilay {

namespace {

struct Vertex {
    double x = 0;
    double y = 0;
};

// y grows downwards, so -90 degrees is the top vertex: for n = 32 it lies at (16, 0.64).
std::array<Vertex, 6> hexagon(double n) {
    constexpr std::array<double, 6> degrees{-90, -30, 30, 90, 150, 210};
    std::array<Vertex, 6> vertices;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const double a = degrees[i] * std::numbers::pi / 180.0;
        vertices[i] = {0.5 * n + 0.48 * n * std::cos(a), 0.5 * n + 0.48 * n * std::sin(a)};
    }
    return vertices;
}

// Even-odd rule: a ray to the right crosses the outline an odd number of times.
bool inside(const std::array<Vertex, 6>& polygon, double x, double y) {
    bool odd = false;
    // `j` trails `i` and starts at the last vertex, which closes the outline. The test on the two
    // y values also skips horizontal edges, where the division would be by zero.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vertex& a = polygon[i];
        const Vertex& b = polygon[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) odd = !odd;
    }
    return odd;
}

// Distance from (x, y) to the segment a-b, end points included.
double segment_distance(Vertex a, Vertex b, double x, double y) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double length_squared = dx * dx + dy * dy;
    // A segment of zero length takes t = 0, giving the distance to `a`. The clamp below keeps the
    // nearest point between the ends; without it strokes would run on along the whole line.
    double t = length_squared > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / length_squared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double px = a.x + t * dx - x;
    const double py = a.y + t * dy - y;
    return std::sqrt(px * px + py * py);
}

// Stops at the last point without joining it to the first, since the glyph is an open line.
bool on_glyph(const std::array<Vertex, kGlyphPoints.size()>& glyph, double half_width, double x, double y) {
    for (std::size_t i = 0; i + 1 < glyph.size(); ++i) {
        if (segment_distance(glyph[i], glyph[i + 1], x, y) <= half_width) return true;
    }
    return false;
}

// Clamped before the cast, because converting a double outside the target's range is undefined
// behaviour.
std::uint8_t channel(double value) { return static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0)); }

} // namespace

std::vector<std::uint8_t> draw_app_icon(std::uint32_t size) {
    const double n = size;
    const std::array<Vertex, 6> tile = hexagon(n);
    std::array<Vertex, kGlyphPoints.size()> glyph;
    for (std::size_t i = 0; i < glyph.size(); ++i) glyph[i] = {kGlyphPoints[i].x * n / 24, kGlyphPoints[i].y * n / 24};
    // The floor of 0.9 keeps strokes visible at small sizes: 16 pixels would give about 0.77,
    // while 32 gives about 1.53.
    const double half_width = std::max(1.15 * n / 24, 0.9);

    std::vector<std::uint8_t> pixels(std::size_t{size} * size * 4, 0);
    for (std::uint32_t r = 0; r < size; ++r) {
        const double base_red = 66 - 45 * r / n;
        const double base_green = 135 - 41 * r / n;
        const double base_blue = 245 - 45 * r / n;
        for (std::uint32_t c = 0; c < size; ++c) {
            int f = 0;
            int g = 0;
            for (int j = 0; j < 4; ++j) {
                // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both directions.
                const double y = r + (j + 0.5) * 0.25;
                for (int i = 0; i < 4; ++i) {
                    const double x = c + (i + 0.5) * 0.25;
                    if (!inside(tile, x, y)) continue;
                    ++f;
                    if (on_glyph(glyph, half_width, x, y)) ++g;
                }
            }
            // Leaves the pixel fully transparent and avoids dividing by zero below.
            if (f == 0) continue;
            // Taken over the covered samples only, so edges fade by alpha without darkening: f = 8
            // and g = 4 give half white and alpha 127.
            const double white = static_cast<double>(g) / f;
            std::uint8_t* pixel = &pixels[(std::size_t{r} * size + c) * 4];
            pixel[0] = channel(base_red + white * (255 - base_red));
            pixel[1] = channel(base_green + white * (255 - base_green));
            pixel[2] = channel(base_blue + white * (255 - base_blue));
            pixel[3] = channel(f / 16.0 * 255);
        }
    }
    return pixels;
}

} // namespace pentilay
