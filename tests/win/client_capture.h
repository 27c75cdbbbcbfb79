#pragma once
// The window's client area as it is on the screen, for tests that check what the
// window host really rendered, reading it at a place given in points, and writing it
// out for people to look at.

#include "app/color.h"
#include "app/display_scale.h"
#include "vision/picture_codec.h"
#include "win/win32_platform.h"

#include <imgui.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

namespace pentilay::testing {

// In red, green, blue and alpha; parts off the screen stay transparent black.
inline PixelImage capture_client(Win32Platform& platform, HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    PixelImage image;
    const std::optional<ScreenCapture> screen = platform.capture_screen();
    if (!screen) return image;
    image.width = static_cast<std::uint32_t>(client.right);
    image.height = static_cast<std::uint32_t>(client.bottom);
    image.pixels.assign(std::size_t{image.width} * image.height * 4, 0);
    for (std::uint32_t y = 0; y < image.height; ++y)
        for (std::uint32_t x = 0; x < image.width; ++x) {
            const std::int64_t sx = origin.x + x - screen->left, sy = origin.y + y - screen->top;
            if (sx < 0 || sy < 0 || sx >= screen->width || sy >= screen->height) continue;
            const std::uint8_t* from = &screen->pixels[(static_cast<std::size_t>(sy) * screen->width + sx) * 4];
            std::uint8_t* to = &image.pixels[(std::size_t{y} * image.width + x) * 4];
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            to[3] = 255;
        }
    return image;
}

inline Color pixel(const PixelImage& image, int x, int y) {
    const std::uint8_t* at = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return Color{at[0], at[1], at[2], 255};
}

// The pixel under a point of the frame (points x the DPI scale).
inline Color pixel_at(const PixelImage& image, ImVec2 point, float dpi_scale) {
    return pixel(image, static_cast<int>(std::floor(point.x * dpi_scale)), static_cast<int>(std::floor(point.y * dpi_scale)));
}

// When PENTILAY_SCREENSHOTS names a folder, `image` as the PNG `name` there
// (scripts/screenshots.sh); otherwise nothing.
inline void write_screenshot(const PixelImage& image, const std::string& name) {
    const char* folder = std::getenv("PENTILAY_SCREENSHOTS");
    if (!folder || !*folder) return;
    const auto png = picture_codec::encode_png_rgba(image.width, image.height, image.pixels.data());
    ASSERT_TRUE(png);
    std::ofstream file(std::string(folder) + "\\" + name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    EXPECT_TRUE(file.good()) << "could not write " << name << " into " << folder;
}

} // namespace pentilay::testing
