#pragma once
// The picture on the clipboard, for the picture buttons and the screen-area capture.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pentilay {

// 8-bit RGBA, 4 bytes per pixel (red, green, blue, alpha), rows top to bottom without
// gaps: rgba.size() == width * height * 4.
struct ClipboardImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// The clipboard's registered "PNG" entry when there is one (a PNG that does not decode
// gives none; the bitmap is not tried then), else its device-independent bitmap. None
// when the clipboard cannot be opened or holds neither; the caller words the failure.
std::optional<ClipboardImage> read_clipboard_image();

// A packed device-independent bitmap (header, masks or colour table, pixels) as the
// clipboard holds it: 16, 24 or 32 bits per pixel, BI_RGB or BI_BITFIELDS, bottom-up or
// top-down. BI_BITFIELDS masks repeated after a V4 or V5 header are skipped when the
// data's size says they are there. A 32-bit BI_RGB bitmap whose alpha bytes are all 0
// is opaque. Clipboard data comes from other programs: anything malformed gives none.
std::optional<ClipboardImage> decode_dib(std::span<const std::uint8_t> dib);

// A PNG of any colour type and bit depth, converted to 8-bit RGBA.
std::optional<ClipboardImage> decode_png(std::span<const std::uint8_t> png);

} // namespace pentilay
