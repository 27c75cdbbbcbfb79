/*
 * Converts between raw RGBA pixels and Base64 picture text, leaving the image formats to
 * picture_codec and the text form to encode_base64 and decode_base64.
 */
#include "vision/stored_picture.h"

#include "vision/base64.h"
#include "vision/picture_codec.h"

namespace pentilay {

void encode_png_base64(std::string& png, std::uint32_t& w, std::uint32_t& h, std::uint32_t width,
                       std::uint32_t height, std::vector<std::uint8_t> pixels) {
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits, and a buffer that is too
    // short would reach the encoder, which gets no length.
    if (pixels.size() / 4 < std::uint64_t{width} * height) return;
    const std::optional<std::vector<std::uint8_t>> file = picture_codec::encode_png_rgba(width, height, pixels.data());
    if (!file) return;
    png = encode_base64(file->data(), file->size());
    w = width;
    h = height;
}

std::optional<PixelImage> decode_png_base64(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::optional<std::vector<std::uint8_t>> bytes = decode_base64(text);
    if (!bytes) return std::nullopt;
    return picture_codec::decode_picture(bytes->data(), bytes->size());
}

std::optional<PixelImage> decode_picture_file(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::nullopt;
    return picture_codec::decode_picture(bytes.data(), bytes.size());
}

} // namespace pentilay
