#include "icon/icon_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pentilay {
namespace {

std::uint32_t le(const std::vector<std::uint8_t>& bytes, std::size_t at, int count) {
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | bytes.at(at + i);
    return value;
}

TEST(IconBitmap, HoldsTheRowsBottomUpAsBgraAndMasksTheTransparentPixels) {
    // 2 x 2: top row red (opaque), clear; bottom row green (half), blue (opaque).
    const std::vector<std::uint8_t> rgba{255, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255};
    const std::vector<std::uint8_t> bitmap = icon_bitmap(2, rgba);
    ASSERT_EQ(bitmap.size(), 40u + 16 + 8); // header, pixels, two mask rows of 4 bytes
    EXPECT_EQ(le(bitmap, 0, 4), 40u);       // BITMAPINFOHEADER
    EXPECT_EQ(le(bitmap, 4, 4), 2u);        // width
    EXPECT_EQ(le(bitmap, 8, 4), 4u);        // colour and mask rows
    EXPECT_EQ(le(bitmap, 12, 2), 1u);       // planes
    EXPECT_EQ(le(bitmap, 14, 2), 32u);      // bits per pixel
    EXPECT_EQ(le(bitmap, 16, 4), 0u);       // uncompressed
    EXPECT_EQ(le(bitmap, 20, 4), 24u);      // image bytes
    const std::vector<std::uint8_t> pixels(bitmap.begin() + 40, bitmap.begin() + 56);
    EXPECT_EQ(pixels, (std::vector<std::uint8_t>{0, 255, 0, 128, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 0, 0}));
    const std::vector<std::uint8_t> mask(bitmap.begin() + 56, bitmap.end());
    EXPECT_EQ(mask, (std::vector<std::uint8_t>{0, 0, 0, 0, 0x40, 0, 0, 0})); // only the clear pixel, top right
}

TEST(IconFile, ListsEveryPictureWithItsSizeAndWhereItsBytesStart) {
    const std::vector<IconFileEntry> entries{{16, std::vector<std::uint8_t>(10, 1)},
                                             {256, std::vector<std::uint8_t>(7, 2)}};
    const std::vector<std::uint8_t> file = icon_file(entries);
    ASSERT_EQ(file.size(), 6u + 2 * 16 + 10 + 7);
    EXPECT_EQ(le(file, 0, 2), 0u); // reserved
    EXPECT_EQ(le(file, 2, 2), 1u); // an icon
    EXPECT_EQ(le(file, 4, 2), 2u);
    struct Entry {
        std::size_t at;
        std::uint32_t side, bytes, offset;
    };
    for (const Entry& e : {Entry{6, 16, 10, 38}, Entry{22, 0, 7, 48}}) { // 0 stands for 256 pixels
        EXPECT_EQ(file[e.at], e.side);
        EXPECT_EQ(file[e.at + 1], e.side);
        EXPECT_EQ(le(file, e.at + 4, 2), 1u);  // planes
        EXPECT_EQ(le(file, e.at + 6, 2), 32u); // bits per pixel
        EXPECT_EQ(le(file, e.at + 8, 4), e.bytes);
        EXPECT_EQ(le(file, e.at + 12, 4), e.offset);
    }
    EXPECT_EQ(file[38], 1);
    EXPECT_EQ(file[48], 2);
    EXPECT_EQ(file.back(), 2);
}

} // namespace
} // namespace pentilay
