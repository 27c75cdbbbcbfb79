#pragma once
// The Windows icon formats, written from RGBA pictures (app_icon.h):
//
//   icon_bitmap   one picture as an icon bitmap: a BITMAPINFOHEADER of double height,
//                 the BGRA rows bottom-up, then the 1-bit transparency mask (1 where
//                 alpha is 0), rows padded to 32 bits. The system reads it both inside
//                 an .ico file and alone (CreateIconFromResourceEx), so the program
//                 makes its run-time icons from the same bytes as the executable's.
//   icon_file     an .ico file: ICONDIR, one 16-byte entry per picture, then the
//                 pictures (icon bitmaps, or PNG files, which the system takes for the
//                 large sizes).
//
// Portable: the build-time tool that writes the executable's icon uses it natively.

#include <cstdint>
#include <span>
#include <vector>

namespace pentilay {

// `rgba` holds size x size pixels, not premultiplied, rows from the top.
std::vector<std::uint8_t> icon_bitmap(std::uint32_t size, std::span<const std::uint8_t> rgba);

struct IconFileEntry {
    std::uint32_t size = 0;         // 1 to 256 pixels, square
    std::vector<std::uint8_t> data; // an icon bitmap or a PNG file
};

std::vector<std::uint8_t> icon_file(std::span<const IconFileEntry> entries);

} // namespace pentilay
