// Stored pictures come from shared macro files. Any input must be refused or read
// without a crash, and whatever is read must be consistent and survive a round trip.
// The first byte chooses what the rest is: odd, the `png` text itself (the Base64
// reader); even, the bytes of a picture file (PNG or BMP, wrapped in Base64 first).

#include "vision/base64.h"
#include "vision/stored_picture.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t* body = data + 1;
    const std::size_t count = size - 1;
    std::optional<pentilay::PixelImage> image;
    if (data[0] & 1) image = pentilay::decode_png_base64(std::string_view(reinterpret_cast<const char*>(body), count));
    else image = pentilay::decode_png_base64(pentilay::encode_base64(body, count));
    if (!image) return 0;
    if (image->pixels.size() != std::uint64_t{image->width} * image->height * 4) __builtin_trap();
    if (image->pixels.size() > (std::size_t{1} << 20)) return 0; // keep the round trip quick

    std::string png;
    std::uint32_t w = 0, h = 0;
    std::vector<std::uint8_t> opaque = image->pixels;
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    pentilay::encode_png_base64(png, w, h, image->width, image->height, image->pixels);
    const std::optional<pentilay::PixelImage> again = pentilay::decode_png_base64(png);
    if (!again || w != image->width || h != image->height || again->pixels != opaque) __builtin_trap();
    return 0;
}
