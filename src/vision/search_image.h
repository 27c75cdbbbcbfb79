#pragma once
// Images prepared for matching: a gray plane and, when colours count, an RGB plane.
//
//   ScreenCapture (B, G, R, x) ──to_gray_rgb(…, 2, 0)──┐
//   PixelImage    (R, G, B, A) ──to_gray_rgb(…, 0, 2)──┴─> SearchImage ──max_channel──> gray only
//                                                             └──downscale_gray(f)──> gray only, 1/f
//
// find_image (image_search.h) compares colours only when both images carry an RGB plane.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pentilay {

struct SearchImage {
    std::vector<std::uint8_t> gray; // one byte per pixel, row-major, stride = width
    std::vector<std::uint8_t> rgb;  // red, green, blue per pixel; empty when colours are ignored
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Both planes from 4-byte pixels: red at `red_offset`, green at 1, blue at `blue_offset`;
// gray = (77 R + 150 G + 29 B) >> 8. Converts as many pixels as both width x height and
// the whole 4-byte groups of `pixels` allow (the planes are shorter when the input is).
// Large images are converted on several threads; the result does not depend on it.
SearchImage to_gray_rgb(std::uint32_t width, std::uint32_t height, const std::uint8_t* pixels,
                        std::size_t byte_count, unsigned red_offset, unsigned blue_offset);
inline SearchImage to_gray_rgb(std::uint32_t width, std::uint32_t height,
                               const std::vector<std::uint8_t>& pixels, unsigned red_offset,
                               unsigned blue_offset) {
    return to_gray_rgb(width, height, pixels.data(), pixels.size(), red_offset, blue_offset);
}

// Gray becomes the per-pixel maximum of red, green and blue, and the RGB plane is
// dropped ("Ignore colors"). An image without an RGB plane comes back unchanged.
SearchImage max_channel(const SearchImage& image);

// Reduced by the whole factor f (f >= 1): each pixel is the truncated mean of its f x f
// block; remainder rows and columns are dropped; no RGB plane.
SearchImage downscale_gray(const SearchImage& image, std::uint32_t factor);

} // namespace pentilay
