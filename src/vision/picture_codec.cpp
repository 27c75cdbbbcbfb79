// stb_image and stb_image_write, compiled into this file alone. Everything of theirs is
// static here (STB_*_STATIC): no other part of the program can reach their global
// flags (the vertical flip on load among them), and we never set them, so decoding
// needs no shared state. stb's failure texts are not used.
//
// Every allocation of the decoder goes through a budget of this thread's own, so a
// small file that inflates to a huge buffer (a compression bomb) is refused once it
// passes the limit, not after it has taken the memory.

#include "vision/picture_codec.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace pentilay::picture_codec {
namespace {

thread_local std::uint64_t decoder_bytes_in_use = 0;

struct alignas(std::max_align_t) BlockHeader {
    std::size_t size;
};

bool budget_allows(std::uint64_t extra) {
    return extra <= picture_decode_memory_limit - decoder_bytes_in_use;
}

void* budget_malloc(std::size_t size) {
    if (!budget_allows(size)) return nullptr;
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
    if (header == nullptr) return nullptr;
    header->size = size;
    decoder_bytes_in_use += size;
    return header + 1;
}

void budget_free(void* block) {
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    decoder_bytes_in_use -= header->size;
    std::free(header);
}

void* budget_realloc(void* block, std::size_t size) {
    if (block == nullptr) return budget_malloc(size);
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    const std::size_t old_size = header->size;
    if (size > old_size && !budget_allows(size - old_size)) return nullptr;
    auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
    if (moved == nullptr) return nullptr; // the old block stays valid and counted
    moved->size = size;
    decoder_bytes_in_use = decoder_bytes_in_use - old_size + size;
    return moved + 1;
}

std::uint32_t read_le(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes[i];
    return value;
}

// stb reads missing BMP pixels as zeros; a file cut short is refused instead. Only BMP
// files need this: a PNG's compressed stream tells its decoder when it ends too early.
bool bmp_pixels_complete(const std::uint8_t* bytes, std::size_t count, std::uint32_t width,
                         std::uint32_t height) {
    if (count < 2 || bytes[0] != 'B' || bytes[1] != 'M') return true; // not a BMP
    if (count < 30) return false;
    const std::uint32_t pixel_offset = read_le(bytes + 10, 4);
    const std::uint32_t header_size = read_le(bytes + 14, 4);
    const std::uint32_t bits_per_pixel = read_le(bytes + (header_size == 12 ? 24 : 28), 2);
    const std::uint64_t row_bytes = (std::uint64_t{width} * bits_per_pixel + 31) / 32 * 4;
    return pixel_offset <= count && row_bytes * height <= count - pixel_offset;
}

std::uint32_t read_be(const std::uint8_t* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

// stb copies an empty IDAT chunk that comes before any data from a null buffer (a
// zero-length memcpy from null, which C does not allow and compilers may build on).
// Such files are refused; the chunks are walked only up to the first image data and
// only as far as they lie within the file.
bool png_image_data_starts_with_bytes(const std::uint8_t* bytes, std::size_t count) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (count < 8 || std::memcmp(bytes, signature, 8) != 0) return true; // not a PNG
    for (std::size_t at = 8; at + 8 <= count;) {
        const std::uint32_t length = read_be(bytes + at);
        if (std::memcmp(bytes + at + 4, "IDAT", 4) == 0) {
            if (length == 0) return false;
            break; // once image data has arrived, stb has a buffer to copy into
        }
        if (std::memcmp(bytes + at + 4, "IEND", 4) == 0) break;
        if (length > count - at - 8) break; // the decoder sees the cut itself
        at += std::size_t{length} + 12;
    }
    return true;
}

} // namespace
} // namespace pentilay::picture_codec

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STBI_MALLOC(size) ::pentilay::picture_codec::budget_malloc(size)
#define STBI_REALLOC(block, size) ::pentilay::picture_codec::budget_realloc(block, size)
#define STBI_FREE(block) ::pentilay::picture_codec::budget_free(block)
#include <stb/stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace pentilay::picture_codec {

std::optional<PixelImage> decode_picture(const std::uint8_t* bytes, std::size_t count) {
    if (count == 0 || count > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
    const int length = static_cast<int>(count);
    int width = 0, height = 0, channels = 0;
    // The header alone first: its size decides before any pixel memory is taken.
    if (!stbi_info_from_memory(bytes, length, &width, &height, &channels)) return std::nullopt;
    // A BMP stores its rows top-down under a negative height, and the header says so.
    if (height < 0 && height != std::numeric_limits<int>::min()) height = -height;
    if (width <= 0 || height <= 0) return std::nullopt;
    const auto columns = static_cast<std::uint32_t>(width), rows = static_cast<std::uint32_t>(height);
    if (std::uint64_t{columns} * rows * 4 > picture_decode_memory_limit) return std::nullopt;
    if (!bmp_pixels_complete(bytes, count, columns, rows)) return std::nullopt;
    if (!png_image_data_starts_with_bytes(bytes, count)) return std::nullopt;

    stbi_uc* decoded = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
    if (decoded == nullptr) return std::nullopt;
    PixelImage image;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    image.pixels.assign(decoded, decoded + std::uint64_t(width) * std::uint64_t(height) * 4);
    stbi_image_free(decoded);
    return image;
}

std::optional<std::vector<std::uint8_t>> encode_png_rgba(std::uint32_t width, std::uint32_t height,
                                                         const std::uint8_t* pixels) {
    constexpr std::uint64_t int_max = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
    // stb_image_write sizes its row buffer, (4 x width + 1) x height, in an int.
    if (width == 0 || height == 0 || (std::uint64_t{width} * 4 + 1) * height > int_max) return std::nullopt;
    std::vector<std::uint8_t> file;
    const auto append = [](void* context, void* data, int size) {
        auto* target = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* begin = static_cast<const std::uint8_t*>(data);
        target->insert(target->end(), begin, begin + size);
    };
    if (!stbi_write_png_to_func(append, &file, static_cast<int>(width), static_cast<int>(height), 4, pixels,
                                static_cast<int>(width * 4)))
        return std::nullopt;
    return file;
}

} // namespace pentilay::picture_codec
