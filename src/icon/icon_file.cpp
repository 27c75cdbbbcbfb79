/*
 * Serialises square RGBA pictures into the byte layouts Windows reads as icons. Both builders
 * append to one byte vector, so the order of the calls is the file layout. The bytes icon_bitmap
 * returns can serve as the data of an IconFileEntry, which icon_file copies unexamined behind its
 * directory.
 */
#include "icon/icon_file.h"

#include <cassert>

namespace pentilay {

namespace {

// Low byte first: 0x1234 is stored as 34 12. Bits above the lowest 16 are dropped, which put32
// relies on for neither half, since it masks and shifts first.
void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

constexpr std::uint32_t kBitmapHeaderSize = 40; // BITMAPINFOHEADER
constexpr std::uint32_t kDirectorySize = 6;     // ICONDIR
constexpr std::uint32_t kEntrySize = 16;        // ICONDIRENTRY

} // namespace

std::vector<std::uint8_t> icon_bitmap(std::uint32_t size, std::span<const std::uint8_t> rgba) {
    assert(rgba.size() == std::size_t{size} * size * 4 && "icon_bitmap: size x size RGBA pixels");
    // One bit per pixel, rounded up to whole 32-bit words: 16 pixels take 4 bytes, 33 take 8.
    const std::uint32_t mask_row = (size + 31) / 32 * 4;
    const std::uint32_t image_bytes = size * size * 4 + mask_row * size;
    std::vector<std::uint8_t> out;
    out.reserve(kBitmapHeaderSize + image_bytes);
    put32(out, kBitmapHeaderSize);
    put32(out, size);
    put32(out, size * 2); // colour rows, then as many mask rows
    put16(out, 1);        // planes
    put16(out, 32);       // bits per pixel
    put32(out, 0);        // BI_RGB
    put32(out, image_bytes);
    for (int i = 0; i < 4; ++i) put32(out, 0); // resolution, palette

    // The test comes before the decrement, so the unsigned index runs from size - 1 down to 0 and
    // never wraps inside the body.
    for (std::uint32_t row = size; row-- > 0;) {
        for (std::uint32_t column = 0; column < size; ++column) {
            const std::uint8_t* pixel = &rgba[(std::size_t{row} * size + column) * 4];
            out.insert(out.end(), {pixel[2], pixel[1], pixel[0], pixel[3]});
        }
    }
    for (std::uint32_t row = size; row-- > 0;) {
        std::vector<std::uint8_t> bits(mask_row, 0);
        for (std::uint32_t column = 0; column < size; ++column) {
            if (rgba[(std::size_t{row} * size + column) * 4 + 3] == 0) {
                // The leftmost pixel is the highest bit of its byte: column 10 sets 0x20 in byte
                // 1.
                bits[column / 8] |= static_cast<std::uint8_t>(0x80 >> (column % 8));
            }
        }
        out.insert(out.end(), bits.begin(), bits.end());
    }
    return out;
}

std::vector<std::uint8_t> icon_file(std::span<const IconFileEntry> entries) {
    std::vector<std::uint8_t> out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon, not a cursor
    put16(out, static_cast<std::uint32_t>(entries.size()));
    // Picture data begins right after the directory, at 6 + 16 * 2 = 38 for two entries.
    std::uint32_t offset = kDirectorySize + kEntrySize * static_cast<std::uint32_t>(entries.size());
    for (const IconFileEntry& entry : entries) {
        assert(entry.size >= 1 && entry.size <= 256 && "icon_file: sizes from 1 to 256 pixels");
        const auto side = static_cast<std::uint8_t>(entry.size == 256 ? 0 : entry.size); // 0 stands for 256
        out.insert(out.end(), {side, side, 0, 0}); // no palette, reserved
        put16(out, 1);                              // planes
        put16(out, 32);                             // bits per pixel
        put32(out, static_cast<std::uint32_t>(entry.data.size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(entry.data.size());
    }
    // Must follow the order of the directory loop, because the offsets written there were summed
    // in that order.
    for (const IconFileEntry& entry : entries) out.insert(out.end(), entry.data.begin(), entry.data.end());
    return out;
}

} // namespace pentilay
