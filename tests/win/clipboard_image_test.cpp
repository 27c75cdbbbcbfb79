/*
 * Encodes a small known picture as PNG or as a packed bitmap, has it decoded, and compares the
 * RGBA bytes that come back with the source. The ReadClipboardImage tests take the way through the
 * real system clipboard, while the DecodeDib tests hand the bytes straight to the decoder.
 * Expected values come from the same picture, passed through opaque() where the bitmap carries no
 * usable alpha. The clipboard is shared by the whole desktop session, so each of those tests fills
 * it before it reads, which also replaces whatever an earlier one left.
 */
#include "win/clipboard_image.h"

#include "clipboard_fill.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace pentilay {
namespace {

// A 3 x 2 picture with every channel different, including half transparency.
const std::vector<std::uint8_t> picture = {
    255, 0,   0,   255, 0,   255, 0,  128, 0,  0,   255, 0,   //
    10,  20,  30,  255, 40,  50,  60, 255, 70, 80,  90,  1,   //
};

// The row stride given to the encoder is exactly width * 4, so `rgba` must be tightly packed. The
// encoder returns its own heap block, which is copied into the vector and then released with the
// library's matching macro.
std::vector<std::uint8_t> png_of(const std::vector<std::uint8_t>& rgba, int width, int height) {
    int length = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba.data(), width * 4, width, height, 4, &length);
    std::vector<std::uint8_t> bytes(png, png + length);
    STBIW_FREE(png);
    return bytes;
}

// A packed bitmap: a 40-byte header, then rows (bottom-up when `bottom_up`), with the
// pixels written by `pixel` as `bits`-bit values.
std::vector<std::uint8_t> dib_of(const std::vector<std::uint8_t>& rgba, int width, int height, int bits,
                                 bool bottom_up, bool keep_alpha) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    // A negative height is how a bitmap header says that its first stored row is the top one.
    header.biHeight = bottom_up ? height : -height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = BI_RGB;
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 *
    // 4 = 12 bytes, of which 9 are pixels and 3 padding. At 32 bits the same width fills its 12
    // bytes completely.
    const std::size_t stride = (std::size_t(width) * bits + 31) / 32 * 4;
    std::vector<std::uint8_t> dib(sizeof header + stride * height, 0xEE); // padding is not zero
    std::memcpy(dib.data(), &header, sizeof header);
    for (int y = 0; y < height; ++y) {
        // In a bottom-up bitmap of height 2, picture row 0 lands in stored row 1 and row 1 in
        // stored row 0.
        std::uint8_t* row = dib.data() + sizeof header + stride * (bottom_up ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* in = rgba.data() + (std::size_t(y) * width + x) * 4;
            std::uint8_t* out = row + std::size_t(x) * (bits / 8);
            // Bitmaps store blue first, so the red and blue of the RGBA source change places.
            out[0] = in[2], out[1] = in[1], out[2] = in[0];
            if (bits == 32) out[3] = keep_alpha ? in[3] : 0;
        }
    }
    return dib;
}

// Works on its by-value copy, so the shared picture stays as it is; alpha is the fourth byte of
// each pixel.
std::vector<std::uint8_t> opaque(std::vector<std::uint8_t> rgba) {
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rgba;
}

using testing::put_on_clipboard;

TEST(ReadClipboardImage, ReadsAPngAndThenABitmapPixelExact) {
    put_on_clipboard(RegisterClipboardFormatW(L"PNG"), png_of(picture, 3, 2));
    std::optional<ClipboardImage> image = read_clipboard_image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->rgba, picture); // transparency kept

    // Filling the clipboard again empties it first, so the PNG above is gone and this image can
    // only come from the bitmap. 24 bits leave no room for alpha, hence the opaque expectation.
    put_on_clipboard(CF_DIB, dib_of(picture, 3, 2, 24, true, false));
    image = read_clipboard_image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 3u);
    EXPECT_EQ(image->height, 2u);
    EXPECT_EQ(image->rgba, opaque(picture));
}

TEST(ReadClipboardImage, GivesNoneForTextOrABrokenPng) {
    const std::string text = "not a picture";
    put_on_clipboard(CF_TEXT, std::vector<std::uint8_t>(text.begin(), text.end() + 1));
    EXPECT_FALSE(read_clipboard_image());
    // The registered format is the right one and the first four bytes match a PNG signature, but
    // the rest does not, so only decoding can turn it down.
    put_on_clipboard(RegisterClipboardFormatW(L"PNG"), {0x89, 'P', 'N', 'G', 0, 1, 2});
    EXPECT_FALSE(read_clipboard_image());
    put_on_clipboard({});
}

TEST(ReadClipboardImage, PrefersThePngWhenBothAreOffered) {
    // The bitmap is placed first, so a reader that took the first format offered would fail here.
    // Alpha tells the two apart: the second pixel has 128 in the PNG and would be 255 from the
    // bitmap.
    put_on_clipboard({{CF_DIB, dib_of(picture, 3, 2, 24, true, false)},
                      {RegisterClipboardFormatW(L"PNG"), png_of(picture, 3, 2)}});
    const std::optional<ClipboardImage> image = read_clipboard_image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->rgba, picture); // with the PNG's transparency
    put_on_clipboard({});
}

TEST(DecodeDib, ReadsEachLayoutAndRefusesMalformedData) {
    struct Row {
        const char* layout;
        std::vector<std::uint8_t> dib;
        std::vector<std::uint8_t> expected;
    };
    // The last two rows differ only in their alpha bytes. Where some are nonzero, alpha is taken
    // as it stands, even the pixel with 0; where all are 0, the field counts as unused and the
    // picture as opaque.
    const Row rows[] = {
        {"24-bit bottom-up with row padding", dib_of(picture, 3, 2, 24, true, false), opaque(picture)},
        {"24-bit top-down", dib_of(picture, 3, 2, 24, false, false), opaque(picture)},
        {"32-bit with alpha", dib_of(picture, 3, 2, 32, true, true), picture},
        {"32-bit with all alpha 0 is opaque", dib_of(picture, 3, 2, 32, false, false), opaque(picture)},
    };
    for (const Row& row : rows) {
        const std::optional<ClipboardImage> image = decode_dib(row.dib);
        ASSERT_TRUE(image) << row.layout;
        EXPECT_EQ(image->rgba, row.expected) << row.layout;
    }

    std::vector<std::uint8_t> cut = dib_of(picture, 3, 2, 24, true, false);
    // The full size is 40 + 2 * 12 = 64 bytes. The byte dropped is mere padding of the last stored
    // row, and the data is still refused.
    cut.pop_back();
    EXPECT_FALSE(decode_dib(cut));
    std::vector<std::uint8_t> huge = dib_of(picture, 3, 2, 24, true, false);
    // Bytes 4 to 7 hold the little-endian width. Multiplied by the bits per pixel it no longer
    // fits in 32 bits, so the size check has to survive that.
    huge[4] = huge[5] = huge[6] = 0xFF, huge[7] = 0x7F; // width 2^31 - 1
    EXPECT_FALSE(decode_dib(huge));
    std::vector<std::uint8_t> eight_bits = dib_of(picture, 3, 2, 24, true, false);
    // Byte 14 is the low byte of the bit count, changed here from 24 to 8.
    eight_bits[14] = 8;
    EXPECT_FALSE(decode_dib(eight_bits));
    EXPECT_FALSE(decode_dib(std::vector<std::uint8_t>(20, 0)));
}

TEST(DecodeDib, ReadsBitfieldsMasksAfterThePlainHeader) {
    // One 16-bit 5-6-5 pixel, top-down: pure red, then one of green.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 2;
    header.biHeight = -1;
    header.biPlanes = 1;
    header.biBitCount = 16;
    header.biCompression = BI_BITFIELDS;
    // Three 4-byte masks follow the 40-byte header, then one row of two 2-byte pixels, which needs
    // no padding: 56 bytes in all.
    std::vector<std::uint8_t> dib(sizeof header + 12 + 4);
    std::memcpy(dib.data(), &header, sizeof header);
    const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
    std::memcpy(dib.data() + sizeof header, masks, sizeof masks);
    const std::uint16_t pixels[2] = {0xF800, 0x07E0};
    std::memcpy(dib.data() + sizeof header + 12, pixels, sizeof pixels);
    const std::optional<ClipboardImage> image = decode_dib(dib);
    ASSERT_TRUE(image);
    // Full 5-bit and 6-bit channels (31 and 63) must both scale to 255, and without an alpha mask
    // the pixels are opaque.
    EXPECT_EQ(image->rgba, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255}));
}

// A 32-bit BI_BITFIELDS bitmap behind a V5 header, as the clipboard's CF_DIBV5 holds
// it: some programs repeat the three masks after the header, which the data's size
// tells; a colour profile after the pixels does not count as pixel data.
TEST(DecodeDib, ReadsV5BitfieldsPixelsWhereTheDataSizePutsThem) {
    struct Row {
        const char* layout;
        bool masks_after_header;
        std::uint32_t colours_used;
        std::size_t profile_bytes; // embedded after the pixels
    };
    const Row rows[] = {
        {"pixels after the header", false, 0, 0},
        {"the masks repeated after the header", true, 0, 0},
        {"repeated masks and a colour table", true, 2, 0},
        {"an embedded profile after the pixels", false, 0, 64},
        {"repeated masks and an embedded profile", true, 0, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout);
        BITMAPV5HEADER header{};
        header.bV5Size = sizeof header;
        header.bV5Width = 3;
        header.bV5Height = 2; // bottom-up
        header.bV5Planes = 1;
        header.bV5BitCount = 32;
        header.bV5Compression = BI_BITFIELDS;
        header.bV5ClrUsed = row.colours_used;
        header.bV5RedMask = 0x00FF0000;
        header.bV5GreenMask = 0x0000FF00;
        header.bV5BlueMask = 0x000000FF;
        header.bV5AlphaMask = 0xFF000000;
        header.bV5CSType = row.profile_bytes > 0 ? PROFILE_EMBEDDED : LCS_sRGB;
        // Only room for the header is made here. It is copied in at the end, because the profile's
        // offset is known only once the pixels are in place.
        std::vector<std::uint8_t> dib(sizeof header);
        if (row.masks_after_header) {
            const DWORD masks[3] = {header.bV5RedMask, header.bV5GreenMask, header.bV5BlueMask};
            dib.insert(dib.end(), reinterpret_cast<const std::uint8_t*>(masks),
                       reinterpret_cast<const std::uint8_t*>(masks) + sizeof masks);
        }
        // Each colour table entry takes 4 bytes. The filler matches no pixel, so a decoder that
        // starts too early gives a wrong picture.
        dib.resize(dib.size() + row.colours_used * 4, 0x55);
        for (int y = 1; y >= 0; --y) {
            for (int x = 0; x < 3; ++x) {
                const std::uint8_t* in = picture.data() + (std::size_t(y) * 3 + x) * 4;
                dib.insert(dib.end(), {in[2], in[1], in[0], in[3]});
            }
        }
        if (row.profile_bytes > 0) {
            // The offset counts from the start of the header: with no masks or table it is 124 +
            // 24 = 148.
            header.bV5ProfileData = static_cast<DWORD>(dib.size());
            header.bV5ProfileSize = static_cast<DWORD>(row.profile_bytes);
            dib.resize(dib.size() + row.profile_bytes, 0x77);
        }
        std::memcpy(dib.data(), &header, sizeof header);
        const std::optional<ClipboardImage> image = decode_dib(dib);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->rgba, picture);
    }
}

} // namespace
} // namespace pentilay
