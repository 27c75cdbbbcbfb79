#pragma once
// One capture of the whole virtual screen (every monitor).

#include <cstdint>
#include <vector>

namespace pentilay {

struct ScreenCapture {
    // 4 bytes per pixel: blue, green, red and a fourth byte that nothing reads; rows
    // top-down, stride width * 4.
    std::vector<std::uint8_t> pixels;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Screen position of the virtual screen's top-left corner (may be negative): pixel
    // (x, y) of the capture is the screen point (left + x, top + y).
    std::int32_t left = 0;
    std::int32_t top = 0;
};

} // namespace pentilay
