#pragma once
// Points and pixels. Dear ImGui and every piece of drawing code work in logical points
// (96 per inch); the window, the cursor and the swap chain work in pixels. The window
// host converts at its edges, so that no drawing code multiplies by the DPI scale:
//
//   window size, minimum track size   points -> pixels   pixels_from_points
//   io.DisplaySize, io.MousePos       pixels -> points   points_from_pixels, after the
//                                                        platform backend's new frame
//   the frame's draw data             points -> pixels   scale_draw_data_to_pixels,
//                                                        before the renderer draws it
//   fonts                             rasterised at points x scale pixels, measured and
//                                     placed in points (fonts.h)
//
// Geometry is scaled, not the finished picture, so lines and glyphs are drawn at the
// display's own resolution.

struct ImDrawData;
struct ImFontAtlas;
struct ImVec2;

namespace pentilay {

// The DPI scale of a DPI: 1 at 96, 1.5 at 144.
float dpi_scale_of(unsigned dpi);

// A length in points as whole pixels, rounded to the nearest.
int pixels_from_points(float points, float scale);

// A position or size in pixels as points. Dear ImGui's "no mouse" position stays as it is.
ImVec2 points_from_pixels(ImVec2 pixels, float scale);

// Turns a rendered frame's draw data from points into pixels: every vertex, every clip
// rectangle (to whole pixels, the edges the renderer's scissor keeps) and the display
// rectangle; the glyphs of `fonts` (the atlas the frame drew with) onto whole pixel
// rows. Afterwards the data is in pixels, as the renderer presents it.
void scale_draw_data_to_pixels(ImDrawData& data, float scale, const ImFontAtlas& fonts);

} // namespace pentilay
