#pragma once
// Stored pictures: the text form in which an Image action carries its picture (the
// `png`, `w` and `h` fields) and the pixels it stands for.
//
//   pixels ──encode_png_base64──> padded Base64 of an 8-bit RGBA PNG (every alpha 255)
//   text   ──decode_png_base64──> PixelImage (PNG or BMP, any depth, read as 8-bit RGBA)
//
// Macro files are shared between users, so the text is outside input: the reader
// refuses anything that is not strict Base64 of a PNG or BMP, checks the size in the
// file's header before it allocates, and refuses a picture whose decoding would need
// more than 512 MiB. Both functions are re-entrant: no decoder state is shared.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

struct PixelImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels; // red, green, blue, alpha; rows top-down
};

// The most memory that decoding one stored picture may take.
inline constexpr std::uint64_t picture_decode_memory_limit = std::uint64_t{512} << 20;

// Replaces `png` with the picture and sets `w` and `h`. Every whole 4-byte pixel is made
// opaque first. When `pixels` holds fewer than width x height x 4 bytes, or the picture
// cannot be encoded, the three targets keep their values.
void encode_png_base64(std::string& png, std::uint32_t& w, std::uint32_t& h, std::uint32_t width,
                       std::uint32_t height, std::vector<std::uint8_t> pixels);

// None for an empty text, text that is not strict Base64, and bytes that are not a
// readable PNG or BMP within the memory limit. The size comes from the file itself.
std::optional<PixelImage> decode_png_base64(std::string_view text);

// The bytes of a PNG or BMP file (an imported picture) read the same way, within the
// same memory limit; none for anything else.
std::optional<PixelImage> decode_picture_file(std::span<const std::uint8_t> bytes);

} // namespace pentilay
