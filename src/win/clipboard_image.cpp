#include "win/clipboard_image.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

// stb_image's PNG decoder, kept private to this file (other modules may embed it too).
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace pentilay {

namespace {

// Larger pictures are refused rather than allocated (a 16384 x 16384 screen shot fits).
constexpr std::uint64_t max_pixels = std::uint64_t{1} << 28;

constexpr std::uint32_t bi_rgb = 0, bi_bitfields = 3;

std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// One colour channel given by a bit mask, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0; // the largest value of the channel's bits

    explicit Channel(std::uint32_t bits) : mask(bits) {
        if (mask == 0) return;
        shift = std::countr_zero(mask);
        const int width = std::popcount(mask >> shift);
        max = width >= 32 ? 0xFFFFFFFFu : (std::uint32_t{1} << width) - 1; // a mask with holes reads oddly, safely
    }
    std::uint8_t read(std::uint32_t pixel, std::uint8_t absent) const {
        if (mask == 0) return absent;
        const std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>(std::min<std::uint64_t>(255, (value * 255 + max / 2) / max));
    }
};

// Where the pixel data can end: the end of the data, or the start of a colour profile
// that a V5 header places after the pixels.
std::uint64_t pixel_data_end(std::span<const std::uint8_t> dib, std::uint32_t header_size) {
    constexpr std::uint32_t profile_linked = 0x4C494E4B, profile_embedded = 0x4D424544; // 'LINK', 'MBED'
    if (header_size >= 124) {
        const std::uint32_t colour_space = read_u32(dib, 56);
        const std::uint32_t profile_at = read_u32(dib, 112);
        if ((colour_space == profile_linked || colour_space == profile_embedded) && profile_at >= header_size &&
            profile_at < dib.size())
            return profile_at;
    }
    return dib.size();
}

// RAII for the open clipboard.
class OpenClipboardLock {
public:
    OpenClipboardLock() {
        // Another program may hold the clipboard for a moment.
        for (int attempt = 0; attempt < 10 && !open_; ++attempt) {
            open_ = OpenClipboard(nullptr) != 0;
            if (!open_) Sleep(10);
        }
    }
    ~OpenClipboardLock() {
        if (open_) CloseClipboard();
    }
    OpenClipboardLock(const OpenClipboardLock&) = delete;
    OpenClipboardLock& operator=(const OpenClipboardLock&) = delete;
    bool is_open() const { return open_; }

private:
    bool open_ = false;
};

// The bytes of one clipboard format, decoded while the memory is locked.
template <typename Decode> std::optional<ClipboardImage> with_clipboard_bytes(UINT format, Decode decode) {
    const HANDLE data = GetClipboardData(format);
    if (data == nullptr) return std::nullopt;
    const SIZE_T size = GlobalSize(data);
    const void* bytes = GlobalLock(data);
    if (bytes == nullptr) return std::nullopt;
    std::optional<ClipboardImage> image = decode(std::span(static_cast<const std::uint8_t*>(bytes), size));
    GlobalUnlock(data);
    return image;
}

} // namespace

std::optional<ClipboardImage> decode_png(std::span<const std::uint8_t> png) {
    if (png.empty() || png.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels)) return std::nullopt;
    if (width <= 0 || height <= 0 || std::uint64_t(width) * std::uint64_t(height) > max_pixels) return std::nullopt;
    stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (pixels == nullptr) return std::nullopt;
    ClipboardImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    image.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return image;
}

std::optional<ClipboardImage> decode_dib(std::span<const std::uint8_t> dib) {
    if (dib.size() < 40) return std::nullopt;
    const std::uint32_t header_size = read_u32(dib, 0);
    if (header_size < 40 || header_size > dib.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(read_u32(dib, 4));
    const auto signed_height = static_cast<std::int32_t>(read_u32(dib, 8));
    const std::uint16_t bits = read_u16(dib, 14);
    const std::uint32_t compression = read_u32(dib, 16);
    const std::uint32_t colours_used = read_u32(dib, 32);
    if (width <= 0 || signed_height == 0 || signed_height == INT32_MIN) return std::nullopt;
    const bool bottom_up = signed_height > 0;
    const std::uint32_t height = static_cast<std::uint32_t>(bottom_up ? signed_height : -signed_height);
    if (std::uint64_t(width) * height > max_pixels) return std::nullopt;
    if (bits != 16 && bits != 24 && bits != 32) return std::nullopt;
    if (compression != bi_rgb && !(compression == bi_bitfields && bits != 24)) return std::nullopt;

    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    const std::uint64_t colour_table = std::uint64_t{colours_used} * 4; // optional, unused at these depths
    // Masks: defaults for BI_RGB; for BI_BITFIELDS inside a V2+ header, or right after a
    // plain 40-byte header. Some programs repeat them after a V4 or V5 header too: then
    // the data holds 12 bytes more than header, colour table and pixels need.
    std::uint32_t masks[4] = {0, 0, 0, 0};
    std::uint64_t pixels_at = header_size;
    if (compression == bi_rgb && bits == 16) {
        masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
    } else if (compression == bi_rgb) {
        masks[0] = 0xFF0000, masks[1] = 0x00FF00, masks[2] = 0x0000FF, masks[3] = bits == 32 ? 0xFF000000 : 0;
    } else {
        const std::size_t masks_at = header_size >= 52 ? 40 : header_size;
        if (masks_at + 12 > dib.size()) return std::nullopt;
        for (int i = 0; i < 3; ++i) masks[i] = read_u32(dib, masks_at + 4 * std::size_t(i));
        if (header_size >= 56) masks[3] = read_u32(dib, 52);
        if (header_size < 52 || pixel_data_end(dib, header_size) >= header_size + 12 + colour_table + stride * height)
            pixels_at += 12;
    }
    pixels_at += colour_table;
    if (pixels_at + stride * height > dib.size()) return std::nullopt;

    const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    const std::size_t bytes_per_pixel = bits / 8u;
    ClipboardImage image{static_cast<std::uint32_t>(width), height, {}};
    image.rgba.resize(std::size_t(width) * height * 4);
    bool any_alpha = false;
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::size_t row = pixels_at + stride * (bottom_up ? height - 1 - y : y);
        std::uint8_t* out = image.rgba.data() + std::size_t(y) * std::size_t(width) * 4;
        for (std::int32_t x = 0; x < width; ++x, out += 4) {
            const std::size_t at = row + std::size_t(x) * bytes_per_pixel;
            std::uint32_t pixel = 0;
            for (std::size_t b = 0; b < bytes_per_pixel; ++b) pixel |= std::uint32_t{dib[at + b]} << (8 * b);
            out[0] = red.read(pixel, 0);
            out[1] = green.read(pixel, 0);
            out[2] = blue.read(pixel, 0);
            out[3] = alpha.read(pixel, 255);
            any_alpha = any_alpha || out[3] != 0;
        }
    }
    // Most programs leave the fourth byte of a 32-bit BI_RGB bitmap at 0: not transparent.
    if (!any_alpha && compression == bi_rgb)
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

std::optional<ClipboardImage> read_clipboard_image() {
    const OpenClipboardLock clipboard;
    if (!clipboard.is_open()) return std::nullopt;
    static const UINT png_format = RegisterClipboardFormatW(L"PNG");
    if (png_format != 0 && IsClipboardFormatAvailable(png_format)) return with_clipboard_bytes(png_format, decode_png);
    if (IsClipboardFormatAvailable(CF_DIBV5)) return with_clipboard_bytes(CF_DIBV5, decode_dib);
    return std::nullopt;
}

} // namespace pentilay
