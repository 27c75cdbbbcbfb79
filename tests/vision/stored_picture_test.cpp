/*
 * Checks that pictures survive being stored as Base64 PNG text, and that PNG and BMP input is read
 * into top-down RGBA whether it arrives as text or as file bytes. The helpers build BMP files and
 * bare PNG headers byte by byte, so a test can state sizes that the data does not back up. Good
 * input is compared pixel for pixel, while bad input must give an empty optional, or leave the
 * encoder's outputs untouched.
 */
#include "vision/stored_picture.h"

#include "vision/base64.h"

#include <gtest/gtest.h>

#include <random>

namespace pentilay {
namespace {

std::string base64_of(const std::vector<std::uint8_t>& bytes) { return encode_base64(bytes.data(), bytes.size()); }

// Writes the low byte first, as BMP fields need: 54 in 4 bytes becomes 36 00 00 00 in hex. The
// file must already be large enough, since nothing is appended.
void put_le(std::vector<std::uint8_t>& file, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The headers of a 24-bit BMP with room for `pixel_bytes` after them.
std::vector<std::uint8_t> bmp_header(std::int32_t width, std::int32_t height, std::size_t pixel_bytes) {
    // 54 is the 14-byte file header plus the 40-byte info header. Fields not set below stay zero,
    // which for the compression field means plain uncompressed rows.
    std::vector<std::uint8_t> file(54 + pixel_bytes, 0);
    file[0] = 'B';
    file[1] = 'M';
    put_le(file, 2, static_cast<std::uint32_t>(file.size()), 4);
    put_le(file, 10, 54, 4);
    put_le(file, 14, 40, 4);
    // The casts keep the two's complement bits, so a height of -2 is stored as FE FF FF FF and
    // still reads as negative, the BMP mark for top-down rows.
    put_le(file, 18, static_cast<std::uint32_t>(width), 4);
    put_le(file, 22, static_cast<std::uint32_t>(height), 4);
    put_le(file, 26, 1, 2);
    put_le(file, 28, 24, 2);
    return file;
}

// A 24-bit BMP of rows given top-down as RGB; stored bottom-up when `height` > 0.
std::vector<std::uint8_t> bmp_24(std::int32_t width, std::int32_t height, const std::vector<std::uint8_t>& rgb_top_down) {
    const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
    // BMP rows are padded to a multiple of 4 bytes: 3 pixels take 9 bytes, and (9 + 3) & ~3 gives
    // a stride of 12. The padding keeps the zeros from bmp_header.
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    std::vector<std::uint8_t> file = bmp_header(width, height, stride * rows);
    for (std::uint32_t row = 0; row < rows; ++row) {
        // With height 2, the top row 0 goes to stored row 1 and row 1 to stored row 0; a negative
        // height keeps the given order.
        const std::uint32_t stored = height > 0 ? rows - 1 - row : row;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::uint8_t* rgb = &rgb_top_down[(row * static_cast<std::uint32_t>(width) + x) * 3];
            std::uint8_t* pixel = &file[54 + stored * stride + x * 3];
            // BMP stores blue first, so red and blue change places.
            pixel[0] = rgb[2];
            pixel[1] = rgb[1];
            pixel[2] = rgb[0];
        }
    }
    return file;
}

TEST(StoredPicture, RoundTripKeepsColoursAndMakesEveryPixelOpaque) {
    std::mt19937 random(1);
    struct Row {
        std::uint32_t width, height;
    };
    for (const Row row : {Row{1, 1}, Row{3, 2}, Row{37, 19}}) {
        std::vector<std::uint8_t> pixels(row.width * row.height * 4);
        for (std::uint8_t& value : pixels) value = static_cast<std::uint8_t>(random());
        // Guarantees one fully transparent pixel, whose colours must come back unchanged although
        // its alpha does not.
        pixels[3] = 0;
        // Old values in all three outputs show that a successful call replaces them and does not
        // append.
        std::string png = "old";
        std::uint32_t w = 7, h = 9;
        encode_png_base64(png, w, h, row.width, row.height, pixels);
        EXPECT_EQ(w, row.width);
        EXPECT_EQ(h, row.height);
        EXPECT_EQ(png.size() % 4, 0u);
        EXPECT_TRUE(decode_base64(png).has_value());
        const std::optional<PixelImage> image = decode_png_base64(png);
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, row.width);
        EXPECT_EQ(image->height, row.height);
        // Only alpha may differ from the input, so the expected pixels are the input with each
        // fourth byte set to 255.
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        EXPECT_EQ(image->pixels, pixels);
    }
}

TEST(StoredPicture, EncodingWithTooFewPixelsChangesNothing) {
    std::string png = "kept";
    std::uint32_t w = 5, h = 6;
    // 2 x 2 RGBA needs 16 bytes, and this is one short.
    encode_png_base64(png, w, h, 2, 2, std::vector<std::uint8_t>(15, 1));
    // Zero pixels need zero bytes, so the empty vector is long enough here and the refusal has to
    // come from the zero width.
    encode_png_base64(png, w, h, 0, 3, {}); // no PNG has a zero side
    EXPECT_EQ(png, "kept");
    EXPECT_EQ(w, 5u);
    EXPECT_EQ(h, 6u);
}

TEST(StoredPicture, BmpIsReadTopDownWhicheverWayItsRowsAreStored) {
    // Three pixels per row make 9 bytes, so each stored row carries padding that the reader must
    // skip.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 10, 20, 30, //
                                           0, 0, 255, 1, 2, 3, 200, 100, 50};
    const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 10, 20, 30, 255, //
                                                0, 0, 255, 255, 1, 2, 3, 255, 200, 100, 50, 255};
    for (const std::int32_t height : {2, -2}) {
        const std::optional<PixelImage> image = decode_png_base64(base64_of(bmp_24(3, height, rgb)));
        ASSERT_TRUE(image.has_value()) << height;
        EXPECT_EQ(image->width, 3u);
        EXPECT_EQ(image->height, 2u);
        EXPECT_EQ(image->pixels, expected) << height;
    }
}

TEST(PictureFile, ReadsTheBytesOfAPngOrBmpFileAsTheStoredTextWould) {
    const std::vector<std::uint8_t> bmp =
        bmp_24(3, 2, {255, 0, 0, 0, 255, 0, 10, 20, 30, 0, 0, 255, 1, 2, 3, 200, 100, 50});
    const std::optional<PixelImage> from_file = decode_picture_file(bmp);
    const std::optional<PixelImage> from_text = decode_png_base64(base64_of(bmp));
    ASSERT_TRUE(from_file && from_text);
    EXPECT_EQ(from_file->pixels, from_text->pixels);

    std::string png;
    std::uint32_t w = 0, h = 0;
    // Both pixels are already opaque, so the encoder's forced alpha changes nothing and the result
    // can be compared with the input directly.
    encode_png_base64(png, w, h, 2, 1, {1, 2, 3, 255, 4, 5, 6, 255});
    const std::optional<std::vector<std::uint8_t>> png_bytes = decode_base64(png);
    ASSERT_TRUE(png_bytes);
    const std::optional<PixelImage> read = decode_picture_file(*png_bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->pixels, (std::vector<std::uint8_t>{1, 2, 3, 255, 4, 5, 6, 255}));

    // A JPEG's first bytes, an empty file, a BMP header claiming far more pixels than it holds.
    const std::vector<std::uint8_t> others[] = {{0xFF, 0xD8, 0xFF, 0xE0, 0, 16}, {}, bmp_header(100000, 100000, 12)};
    for (const std::vector<std::uint8_t>& other : others)
        EXPECT_FALSE(decode_picture_file(other));
}

TEST(StoredPicture, OtherPngColourTypesAreReadAsRgba) {
    struct Row {
        const char* what;
        std::string_view text;
        std::uint32_t width, height;
        std::vector<std::uint8_t> pixels;
    };
    // A grey value is repeated in red, green and blue, palette entries are looked up, and 16-bit
    // samples shrink to 8 bits, so hex 8080 becomes 128. None of these carries alpha, so each
    // pixel reads as 255.
    const Row rows[] = {
        {"grey", "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAAAAADRSSBWAAAAC0lEQVQI12NsYAAAAQYAgr289pwAAAAASUVORK5CYII=", 2, 1,
         {128, 128, 128, 255, 128, 128, 128, 255}},
        {"palette",
         "iVBORw0KGgoAAAANSUhEUgAAAAEAAAACCAMAAACuX0YVAAAABlBMVEX/AAAAAP9sof2OAAAADElEQVQI12NgYGAEAAAFAAIkbl6RAAAAAElFTkSuQmCC",
         1, 2, {255, 0, 0, 255, 0, 0, 255, 255}},
        {"16-bit RGB (FFFF, 0000, 8080)",
         "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABEAIAAADA54+dAAAAD0lEQVQI12P4/5+BoaEBAAx8Av/esULGAAAAAElFTkSuQmCC", 1, 1,
         {255, 0, 128, 255}},
    };
    for (const Row& row : rows) {
        const std::optional<PixelImage> image = decode_png_base64(row.text);
        ASSERT_TRUE(image.has_value()) << row.what;
        EXPECT_EQ(image->width, row.width) << row.what;
        EXPECT_EQ(image->height, row.height) << row.what;
        EXPECT_EQ(image->pixels, row.pixels) << row.what;
    }
}

std::vector<std::uint8_t> png_header_only(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers are stored high byte first, the reverse of put_le: 12000 becomes 00 00 2E E0.
    // These 8 bytes and the first 5 of the insert below make up the 13 announced as the chunk
    // length.
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) file.push_back(static_cast<std::uint8_t>(value >> shift));
    file.insert(file.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0}); // 8-bit RGBA, then a CRC stb does not check
    return file;
}

TEST(StoredPicture, UnreadableTextsAndFilesAreRefused) {
    std::string good;
    std::uint32_t w = 0, h = 0;
    encode_png_base64(good, w, h, 4, 4, std::vector<std::uint8_t>(64, 77));
    const std::optional<std::vector<std::uint8_t>> good_bytes = decode_base64(good);
    ASSERT_TRUE(good_bytes.has_value());
    const std::vector<std::uint8_t> truncated(good_bytes->begin(), good_bytes->begin() + good_bytes->size() / 2);
    std::vector<std::uint8_t> damaged = *good_bytes;
    // The first 40 bytes, with the signature and the size header, stay intact, so this file cannot
    // be refused for those. The last 12 bytes are left alone too.
    for (std::size_t i = 40; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5A; // the compressed pixels
    const std::string jpeg =
        "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBwYIDAoMDAsKCwsNDhIQDQ4RDgsLEBYQERMUFRUVDA8X"
        "GBYUGBIUFRT/2wBDAQMEBAUEBQkFBQkUDQsNFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBQUFBT/wAAR"
        "CAACAAIDAREAAhEBAxEB/8QAFAABAAAAAAAAAAAAAAAAAAAACP/EABQQAQAAAAAAAAAAAAAAAAAAAAD/xAAVAQEBAAAAAAAAAAAAAAAAAAAH"
        "Cf/EABQRAQAAAAAAAAAAAAAAAAAAAAD/2gAMAwEAAhEDEQA/ADoDFU3/2Q==";
    struct Row {
        const char* what;
        std::string text;
    };
    // Dropping one character leaves a length that is no multiple of 4. 12000 x 12000 pixels at 4
    // bytes are 576,000,000 bytes, above the limit of 536,870,912. The 300 x 300 BMP is well under
    // it but needs 270,000 bytes of rows and holds 64, so its refusal depends on comparing the
    // header with the data present.
    const Row rows[] = {
        {"empty", ""},
        {"not Base64", good.substr(0, good.size() - 1)},
        {"line break", good.substr(0, 8) + "\n" + good.substr(8)},
        {"truncated PNG", base64_of(truncated)},
        {"damaged PNG", base64_of(damaged)},
        {"JPEG", jpeg},
        {"text", base64_of({'h', 'e', 'l', 'l', 'o', '!'})},
        {"PNG with an empty IDAT chunk before its data", // found by fuzzing: stb would memcpy from null
         "iVBORw0KGgoAAAANSUhEUgAAAAEAAAACCAMAAACuX0YVAAAABlBMVEX/AAAAAP9YAAAAAAAAAElEQVQI12NgYGAEAgAFAAIkbl6RAAAAAElFTkSuQmCC"},
        // Headers whose pixels alone would take more than 512 MiB: refused from the header.
        {"PNG 12000 x 12000", base64_of(png_header_only(12000, 12000))},
        {"PNG 1 x 16777216", base64_of(png_header_only(1, 16777216))},
        {"PNG 0 x 5", base64_of(png_header_only(0, 5))},
        {"BMP 20000 x 20000", base64_of(bmp_header(20000, 20000, 64))},
        {"BMP with its pixels cut off", base64_of(bmp_header(300, 300, 64))},
    };
    for (const Row& row : rows) EXPECT_FALSE(decode_png_base64(row.text).has_value()) << row.what;
}

} // namespace
} // namespace pentilay
