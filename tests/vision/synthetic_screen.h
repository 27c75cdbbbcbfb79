#pragma once
// Seeded synthetic screens for the image-search tests: textured blocks with noise, in
// the capture's byte order (blue, green, red, fourth byte), and cuts from them in the
// stored picture's order (red, green, blue, alpha).

#include "platform/screen_capture.h"
#include "vision/search_image.h"

#include <cstdint>
#include <random>
#include <vector>

namespace pentilay::testing {

inline ScreenCapture textured_screen(std::uint32_t width, std::uint32_t height, std::uint32_t seed) {
    std::mt19937 random(seed);
    ScreenCapture capture;
    capture.width = width;
    capture.height = height;
    capture.pixels.resize(std::size_t{width} * height * 4);
    // Blocks of 8 x 8 with a colour each, plus per-pixel noise, keep channels apart
    // and away from 0 and 255 so that shifted copies do not clip.
    std::vector<std::uint8_t> block_colours(((width + 7) / 8) * ((height + 7) / 8) * 3);
    for (std::uint8_t& value : block_colours) value = static_cast<std::uint8_t>(20 + random() % 200);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::size_t block = (std::size_t{y / 8} * ((width + 7) / 8) + x / 8) * 3;
            std::uint8_t* pixel = &capture.pixels[(std::size_t{y} * width + x) * 4];
            for (int c = 0; c < 3; ++c) // blue, green, red
                pixel[c] = static_cast<std::uint8_t>(block_colours[block + 2 - c] + random() % 16);
            pixel[3] = static_cast<std::uint8_t>(random());
        }
    return capture;
}

inline ScreenCapture flat_screen(std::uint32_t width, std::uint32_t height, std::uint8_t value) {
    ScreenCapture capture;
    capture.width = width;
    capture.height = height;
    capture.pixels.assign(std::size_t{width} * height * 4, value);
    return capture;
}

// The area (x, y, width, height) of a capture as RGBA pixels.
inline std::vector<std::uint8_t> cut_rgba(const ScreenCapture& capture, std::uint32_t x, std::uint32_t y,
                                          std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::size_t{width} * height * 4);
    for (std::uint32_t row = 0; row < height; ++row)
        for (std::uint32_t col = 0; col < width; ++col) {
            const std::uint8_t* pixel = &capture.pixels[((std::size_t{y} + row) * capture.width + x + col) * 4];
            rgba.insert(rgba.end(), {pixel[2], pixel[1], pixel[0], 255});
        }
    return rgba;
}

inline SearchImage screen_image(const ScreenCapture& capture) {
    return to_gray_rgb(capture.width, capture.height, capture.pixels, 2, 0);
}

inline SearchImage picture_image(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba) {
    return to_gray_rgb(width, height, rgba, 0, 2);
}

} // namespace pentilay::testing
