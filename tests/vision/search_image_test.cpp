/*
 * Checks how 4-byte pixels become a gray plane and an RGB plane, and how later steps shrink or
 * flatten the result. Small tables with results worked out by hand pin the rounding and the size
 * rules. Large seeded screens are compared with plain loops written out in the tests, which covers
 * work that is divided among threads. The image from to_gray_rgb is the input of max_channel and
 * downscale_gray, and both of those return gray only.
 */
#include "vision/search_image.h"

#include "vision/synthetic_screen.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pentilay {
namespace {

TEST(ToGrayRgb, WeighsChannelsAndReadsThemAtTheGivenOffsets) {
    struct Row {
        std::uint8_t r, g, b;
        std::uint8_t gray;
    };
    // Gray is (77 r + 150 g + 29 b) >> 8. The weights sum to 256, so white stays 255, and the
    // shift truncates: 10, 200, 30 gives 31640 >> 8 = 123.
    const Row rows[] = {
        {255, 255, 255, 255}, {0, 0, 0, 0}, {255, 0, 0, 76}, {0, 255, 0, 149}, {0, 0, 255, 28}, {10, 200, 30, 123},
    };
    for (const Row& row : rows) {
        // The same colour in both byte orders must give identical planes. The last two arguments
        // of to_gray_rgb are the offsets of red and blue; the fourth byte, 7, must not reach
        // either plane.
        const std::vector<std::uint8_t> rgba = {row.r, row.g, row.b, 7};
        const std::vector<std::uint8_t> bgrx = {row.b, row.g, row.r, 7};
        const SearchImage picture = to_gray_rgb(1, 1, rgba, 0, 2);
        const SearchImage screen = to_gray_rgb(1, 1, bgrx, 2, 0);
        for (const SearchImage* image : {&picture, &screen}) {
            ASSERT_EQ(image->gray.size(), 1u);
            EXPECT_EQ(image->gray[0], row.gray) << int(row.r) << "," << int(row.g) << "," << int(row.b);
            EXPECT_EQ(image->rgb, (PixelPlane{row.r, row.g, row.b}));
        }
    }
}

TEST(ToGrayRgb, StopsAtTheShorterOfSizeAndWholeInputPixels) {
    const std::vector<std::uint8_t> nine_bytes(9, 100); // two whole pixels and one byte
    const SearchImage short_input = to_gray_rgb(3, 3, nine_bytes, 2, 0);
    EXPECT_EQ(short_input.gray.size(), 2u);
    EXPECT_EQ(short_input.rgb.size(), 6u);
    const SearchImage long_input = to_gray_rgb(1, 1, nine_bytes, 2, 0);
    EXPECT_EQ(long_input.gray.size(), 1u);
}

// Large images are converted in shares on several threads: the shares must meet exactly.
TEST(ToGrayRgb, LargeImageMatchesPixelByPixelConversion) {
    const ScreenCapture capture = testing::textured_screen(1031, 517, 3);
    const SearchImage image = testing::screen_image(capture);
    ASSERT_EQ(image.gray.size(), std::size_t{1031} * 517);
    // ASSERT stops at the first wrong pixel instead of reporting half a million of them.
    for (std::size_t i = 0; i < image.gray.size(); ++i) {
        const std::uint8_t* p = &capture.pixels[i * 4];
        ASSERT_EQ(image.gray[i], (77 * p[2] + 150 * p[1] + 29 * p[0]) >> 8) << i;
        ASSERT_EQ(image.rgb[i * 3], p[2]);
        ASSERT_EQ(image.rgb[i * 3 + 2], p[0]);
    }
}

TEST(MaxChannel, TakesTheBrightestChannelAndDropsColours) {
    const std::vector<std::uint8_t> rgba = {10, 200, 30, 0, 90, 20, 40, 0};
    const SearchImage image = max_channel(to_gray_rgb(2, 1, rgba, 0, 2));
    EXPECT_EQ(image.gray, (PixelPlane{200, 90}));
    EXPECT_TRUE(image.rgb.empty());
    EXPECT_EQ(image.width, 2u);
    const SearchImage again = max_channel(image); // no RGB plane: unchanged
    EXPECT_EQ(again.gray, image.gray);
}

TEST(DownscaleGray, TruncatedMeansOfBlocksWithRemaindersDropped) {
    SearchImage image;
    image.width = 5;
    image.height = 3;
    image.gray = {1, 2, 3, 4, 9,  //
                  4, 4, 5, 5, 9,  //
                  9, 9, 9, 9, 9};
    // Filled so that the empty plane expected below can only come from the reduction.
    image.rgb.assign(45, 1);
    const SearchImage half = downscale_gray(image, 2);
    EXPECT_EQ(half.width, 2u);
    EXPECT_EQ(half.height, 1u);
    EXPECT_EQ(half.gray, (PixelPlane{2, 4})); // 11 / 4 and 17 / 4
    EXPECT_TRUE(half.rgb.empty());
    const SearchImage third = downscale_gray(image, 3);
    EXPECT_EQ(third.gray, (PixelPlane{5})); // 46 / 9
}

TEST(DownscaleGray, LargeImageMatchesBlockByBlockMeans) {
    // 1283 leaves a remainder for all four factors, so each reduction has columns to drop.
    const SearchImage image = testing::screen_image(testing::textured_screen(1283, 730, 11));
    for (std::uint32_t f : {2u, 3u, 4u, 5u}) {
        const SearchImage small = downscale_gray(image, f);
        ASSERT_EQ(small.width, 1283 / f);
        ASSERT_EQ(small.height, 730 / f);
        for (std::uint32_t y = 0; y < small.height; ++y)
            for (std::uint32_t x = 0; x < small.width; ++x) {
                unsigned sum = 0;
                for (std::uint32_t dy = 0; dy < f; ++dy)
                    for (std::uint32_t dx = 0; dx < f; ++dx) sum += image.gray[(y * f + dy) * image.width + x * f + dx];
                ASSERT_EQ(small.gray[y * small.width + x], sum / (f * f)) << f << " " << x << "," << y;
            }
        // A strip of rows is the same as those rows of the whole reduction.
        const SearchImage strip = downscale_gray_rows(image, f, 17, 17 + 40);
        // The bounds count rows of the reduced image, end excluded: 17 to 57 gives 40 rows. Even
        // factor 5 leaves 146 rows, so the strip fits.
        ASSERT_EQ(strip.width, small.width);
        ASSERT_EQ(strip.height, 40u);
        EXPECT_TRUE(std::equal(strip.gray.begin(), strip.gray.end(), small.gray.begin() + 17 * small.width));
    }
}

} // namespace
} // namespace pentilay
