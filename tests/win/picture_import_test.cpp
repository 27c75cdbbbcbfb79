/*
 * Checks that picture files and clipboard content become RGBA pixels, and that unusable input
 * comes back as an error text. The input is built in memory: the stb encoders write PNG, BMP and
 * JPEG through a callback that gathers their bytes, while a GIF and an oversized BMP header are
 * put together byte by byte. The fixture writes these bytes to disk, and the tests read them
 * through import_picture or directly through decode_with_imaging_component, which shows what that
 * second decoder does by itself.
 */
#include "win/picture_import.h"

#include "clipboard_fill.h"
#include "file_fixture.h"
#include "win/shell.h"

#include <wincodec.h>
#include <windows.h>
#include <wrl/client.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace pentilay {
namespace {

using testing::put_on_clipboard;
using testing::put_text_on_clipboard;

// 3 x 2: six different opaque colours.
const std::vector<std::uint8_t> picture = {
    255, 0, 0,  255, 0,  255, 0,  255, 0,  0,  255, 255, //
    10,  20, 30, 255, 40, 50,  60, 255, 200, 100, 50, 255,
};

// The stb writers may call this several times for one picture, so it appends each chunk and never
// replaces what is there. `context` is the std::string whose address the encoder function passed
// in.
void append_bytes(void* context, void* data, int size) {
    auto* out = static_cast<std::string*>(context);
    out->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

std::string png_file(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string bytes;
    // The last argument is the row stride in bytes: 3 pixels of 4 channels give 12. A wrong stride
    // would shear the picture from the second row on.
    stbi_write_png_to_func(append_bytes, &bytes, width, height, 4, rgba.data(), width * 4);
    return bytes;
}
std::string bmp_file(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string bytes;
    stbi_write_bmp_to_func(append_bytes, &bytes, width, height, 4, rgba.data());
    return bytes;
}
std::string jpeg_file(const std::vector<std::uint8_t>& rgba, int width, int height) {
    std::string bytes;
    // Quality 100 keeps the loss small, but the pixels can still change by a little, hence the
    // tolerance in the format table. JPEG has no alpha channel, so the fourth byte of each pixel
    // is dropped.
    stbi_write_jpg_to_func(append_bytes, &bytes, width, height, 4, rgba.data(), 100);
    return bytes;
}

// A 2 x 1 GIF: a red and a blue pixel from a two-colour table, LZW with 3-bit codes
// (clear 4, index 0, index 1, end 5).
std::string gif_file() {
    // LZW codes are packed from the lowest bit up. 0x44 gives 100 (clear), 000 (index 0) and the
    // low bits 01 of the next code; 0x0A adds its high bit 0, making 001 (index 1), and then gives
    // 101 (end).
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, // screen 2 x 1, a global table of 2
        0xFF, 0, 0, 0, 0, 0xFF,                                // red, blue
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,                       // the image: at 0, 0, 2 x 1
        2, 2, 0x44, 0x0A, 0,                                   // minimum code size 2, one sub-block
        0x3B,
    };
    // The length is passed because the data holds zero bytes, at which a plain C string would
    // stop.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The headers of a 24-bit BMP that claims 100,000 x 100,000 pixels and holds a few.
std::string huge_bmp_header() {
    // 14 bytes of file header and 40 of info header make 54; the 12 bytes after them are four
    // 24-bit pixels.
    std::string file(54 + 12, '\0');
    auto put = [&](std::size_t at, std::uint32_t value, int count) {
        // Little-endian, lowest byte first: 100000 is 0x000186A0 and is stored as A0 86 01 00.
        for (int i = 0; i < count; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put(2, static_cast<std::uint32_t>(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    // Width and height each fit their field, but their product, 10,000,000,000, is beyond 32 bits,
    // so a pixel count kept in 32 bits would wrap to a smaller number.
    put(18, 100000, 4);
    put(22, 100000, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return file;
}

// The size the imaging component reads from a file's header, without decoding it.
std::optional<std::pair<UINT, UINT>> claimed_size(const std::string& path) {
    // S_FALSE, for a thread where COM is already initialised, counts as success too and needs its
    // own CoUninitialize. A failure, such as another threading model being set, must not be
    // balanced.
    const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    // Stays empty when any step of the chain below fails.
    std::optional<std::pair<UINT, UINT>> size;
    {
        // The inner scope releases these COM pointers before CoUninitialize runs; releasing them
        // afterwards could call into an unloaded library.
        Microsoft::WRL::ComPtr<IWICImagingFactory> factory;
        Microsoft::WRL::ComPtr<IWICBitmapDecoder> decoder;
        Microsoft::WRL::ComPtr<IWICBitmapFrameDecode> frame;
        UINT width = 0, height = 0;
        if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                       IID_PPV_ARGS(&factory))) &&
            SUCCEEDED(factory->CreateDecoderFromFilename(to_wide(path).c_str(), nullptr, GENERIC_READ,
                                                         WICDecodeMetadataCacheOnDemand, &decoder)) &&
            SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)))
            size.emplace(width, height);
    }
    if (com) CoUninitialize();
    return size;
}

class PictureImport : public testing::FileFixture {};

TEST_F(PictureImport, ReadsEveryFormatTheDialogOffersThatWineDecodes) {
    struct Row {
        const char* name;
        std::string bytes;
        std::uint32_t width, height;
        std::vector<std::uint8_t> pixels;
        int tolerance; // JPEG is lossy
    };
    // The flat JPEG is one grey, 200, so that block compression has no edges to blur and a
    // tolerance of 3 is enough. The other rows must match exactly.
    const Row rows[] = {
        {"picture.png", png_file(picture, 3, 2), 3, 2, picture, 0},
        {"picture.bmp", bmp_file(picture, 3, 2), 3, 2, picture, 0},
        {"flat.jpg", jpeg_file(std::vector<std::uint8_t>(std::size_t{16} * 16 * 4, 200), 16, 16), 16, 16,
         std::vector<std::uint8_t>(std::size_t{16} * 16 * 4, 200), 3},
        {"two.gif", gif_file(), 2, 1, {255, 0, 0, 255, 0, 0, 255, 255}, 0},
        // Not a picture by its name: the content decides.
        {"named.jpg", png_file(picture, 3, 2), 3, 2, picture, 0},
    };
    for (const Row& row : rows) {
        const Result<PixelImage> image = import_picture(write(row.name, row.bytes));
        ASSERT_TRUE(image) << row.name << ": " << image.error();
        EXPECT_EQ(image->width, row.width) << row.name;
        EXPECT_EQ(image->height, row.height) << row.name;
        // Must stop the test on a mismatch, since the loop below indexes both vectors by the
        // expected size.
        ASSERT_EQ(image->pixels.size(), row.pixels.size()) << row.name;
        for (std::size_t i = 0; i < row.pixels.size(); ++i) {
            // The flat row holds 200 in its alpha bytes as well, yet 255 is expected there because
            // the file carries no alpha.
            const int value = i % 4 == 3 ? 255 : row.pixels[i]; // alpha comes out opaque
            ASSERT_LE(std::abs(image->pixels[i] - value), row.tolerance) << row.name << " byte " << i;
        }
    }
}

TEST_F(PictureImport, TheImagingComponentReadsWhatTheOwnDecoderDoesNot) {
    // Calling the component directly proves that it reads the GIF itself; the PNG after it also
    // checks that its channels come out in RGBA order, which six distinct colours would reveal.
    const std::optional<PixelImage> gif = decode_with_imaging_component(write("two.gif", gif_file()));
    ASSERT_TRUE(gif);
    EXPECT_EQ(gif->pixels, (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 255}));
    const std::optional<PixelImage> png = decode_with_imaging_component(write("picture.png", png_file(picture, 3, 2)));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixels, picture);
}

TEST_F(PictureImport, AHeaderClaimingTenBillionPixelsIsRefusedByItsSize) {
    const std::string path = write("huge.bmp", huge_bmp_header());
    // The imaging component takes the header as it is: the size check is what refuses.
    const std::optional<std::pair<UINT, UINT>> claimed = claimed_size(path);
    // Without a claimed size there is nothing to compare, and the refusals below must hold all the
    // same.
    if (claimed) EXPECT_EQ(*claimed, std::make_pair(UINT{100000}, UINT{100000}));
    EXPECT_FALSE(decode_with_imaging_component(path));
    const Result<PixelImage> image = import_picture(path);
    ASSERT_FALSE(image);
    EXPECT_EQ(image.error(), "Could not read this image.");
}

TEST_F(PictureImport, WhatNeitherDecoderReadsIsRefusedWithOneText) {
    struct Row {
        const char* name;
        std::optional<std::string> bytes; // none: no such file
    };
    // An empty file and a missing one are different cases: the first is written with no bytes, the
    // second has no bytes at all and gets a path without a file.
    const Row rows[] = {
        {"notes.png", std::string("these are not pixels")},
        {"empty.gif", std::string()},
        {"missing.png", std::nullopt},
    };
    for (const Row& row : rows) {
        const std::string path = row.bytes ? write(row.name, *row.bytes) : path_of(row.name);
        const Result<PixelImage> image = import_picture(path);
        ASSERT_FALSE(image) << row.name;
        EXPECT_EQ(image.error(), "Could not read this image.") << row.name;
    }
}

TEST(PastePicture, TakesAPictureAndRefusesText) {
    // The lambda is called on the spot and turns the PNG file's string into the byte vector that
    // goes on the clipboard under the registered format "PNG".
    put_on_clipboard(RegisterClipboardFormatW(L"PNG"), [] {
        const std::string png = png_file(picture, 3, 2);
        return std::vector<std::uint8_t>(png.begin(), png.end());
    }());
    const Result<PixelImage> pasted = paste_picture();
    ASSERT_TRUE(pasted) << pasted.error();
    EXPECT_EQ(pasted->width, 3u);
    EXPECT_EQ(pasted->pixels, picture);

    // Replaces the picture, so the second paste must not find the earlier one.
    put_text_on_clipboard("a text, not a picture");
    const Result<PixelImage> text = paste_picture();
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error(), "The clipboard does not contain an image.");
    put_on_clipboard({});
}

} // namespace
} // namespace pentilay
