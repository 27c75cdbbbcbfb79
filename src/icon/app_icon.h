#pragma once
// The program's own icon, drawn at run time: a blue hexagonal tile with a white "P".
// The notification-area icon (32 px), the window icon and the "logo" inside the window
// (64 px) and the executable's icon resource (drawn at build time by
// tools/write_app_icon.cpp) all come from here, so no picture file exists.
//
// How a pixel is found (n x n pixels, rows top to bottom):
//   tile   the regular hexagon with a vertex at the top, centre (n/2, n/2), radius
//          0.48 n, tested by the even-odd crossing rule
//   glyph  the open polyline of kGlyphPoints on a 24 x 24 grid scaled by n / 24; a
//          point is on it within max(1.15 n / 24, 0.9) pixels of a segment
//   cover  4 x 4 samples per pixel: f inside the tile, g of those also on the glyph
//   colour a row gradient from (66, 135, 245) down towards (21, 94, 200), moved
//          towards white by g / f; alpha f / 16 x 255; every channel clamped to 0..255
//          and truncated; f = 0 gives (0, 0, 0, 0)

#include <array>
#include <cstdint>
#include <vector>

namespace pentilay {

struct GlyphPoint {
    double x = 0;
    double y = 0;
};

// The "P": down the stem from its foot, then round the bowl back to the stem.
inline constexpr std::array<GlyphPoint, 5> kGlyphPoints{{{8, 19}, {8, 5}, {16, 5}, {16, 12}, {8, 12}}};

// n x n pixels, RGBA with 8 bits per channel, not premultiplied, rows from the top.
std::vector<std::uint8_t> draw_app_icon(std::uint32_t n);

} // namespace pentilay
