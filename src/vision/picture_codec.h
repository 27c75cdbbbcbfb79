#pragma once
// The PNG and BMP codec behind stored pictures (stored_picture.h). Internal to the
// vision module: callers use encode_png_base64 and decode_png_base64.

#include "vision/stored_picture.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pentilay::picture_codec {

// A PNG or BMP file read as 8-bit RGBA; none when it is neither, is damaged, or would
// need more than picture_decode_memory_limit to decode.
std::optional<PixelImage> decode_picture(const std::uint8_t* bytes, std::size_t count);

// An 8-bit RGBA PNG of width x height pixels (4 x width x height bytes at `pixels`).
std::optional<std::vector<std::uint8_t>> encode_png_rgba(std::uint32_t width, std::uint32_t height,
                                                         const std::uint8_t* pixels);

} // namespace pentilay::picture_codec
