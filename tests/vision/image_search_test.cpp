/*
 * Checks the image search on generated screens, where the right answer is known because the needle
 * is cut from the screen itself or the pixels are few enough to work out by hand. The first tests
 * run find_image as a whole and compare centre and score. The later ones take its parts alone: the
 * limits on the pixel differences, the acceptance of a score, the score at one position and the
 * coarse search of one band. Many scores are compared exactly, so a change in the order or
 * precision of the arithmetic can fail them.
 */
#include "vision/image_search.h"

#include "vision/synthetic_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace pentilay {
namespace {

using testing::cut_rgba;
using testing::picture_image;
using testing::screen_image;
using testing::textured_screen;

// A rectangle in screen pixels, given by its top left corner and size.
struct Area {
    std::uint32_t x, y, width, height;
};

// The area must lie wholly inside the capture.
SearchImage cut_picture(const ScreenCapture& capture, Area area) {
    return picture_image(area.width, area.height, cut_rgba(capture, area.x, area.y, area.width, area.height));
}

// Needles of every downscale factor, inside the screen and at its borders.
TEST(FindImage, ExactCutIsFoundAtItsCentreWithScoreOne) {
    const ScreenCapture capture = textured_screen(640, 400, 1);
    const SearchImage screen = screen_image(capture);
    const Area rows[] = {
        {300, 150, 20, 100}, // f = 1
        {101, 77, 40, 40},   // f = 2
        {13, 200, 50, 48},   // f = 3
        {250, 60, 200, 300}, // f = 4
        {0, 0, 24, 24},      // top-left corner
        {616, 376, 24, 24},  // bottom-right corner
        {0, 336, 64, 64},    // bottom-left, downscaled
        {577, 0, 63, 17},    // right border, a width that is not a multiple of 16
        {0, 0, 640, 400},    // the whole screen
    };
    for (const Area& area : rows) {
        SCOPED_TRACE(::testing::Message() << area.x << "," << area.y << " " << area.width << "x" << area.height);
        // At 1.0 there is almost no room below a perfect score, so the exact cut must not lose
        // anything to downscaling or rounding.
        for (float threshold : {0.8f, 1.0f}) {
            const ImageMatch match = find_image(screen, cut_picture(capture, area), threshold);
            ASSERT_TRUE(match.found);
            // Half of an odd side is rounded down: the area at 577, 0 of 63 x 17 has its centre at
            // 577 + 31 = 608 and 0 + 8 = 8.
            EXPECT_EQ(match.x, static_cast<std::int32_t>(area.x + area.width / 2));
            EXPECT_EQ(match.y, static_cast<std::int32_t>(area.y + area.height / 2));
            EXPECT_EQ(match.score, 1.0f);
        }
    }
}

TEST(FindImage, UniformBrightnessShiftScoresItsColourCloseness) {
    const ScreenCapture capture = textured_screen(500, 300, 2);
    const Area area{123, 45, 64, 40};
    std::vector<std::uint8_t> rgba = cut_rgba(capture, area.x, area.y, area.width, area.height);
    // Every fourth byte is alpha and stays as it is.
    for (std::size_t i = 0; i < rgba.size(); ++i)
        if (i % 4 != 3) rgba[i] = static_cast<std::uint8_t>(rgba[i] + 10); // the screen's channels stay below 240
    const ImageMatch match = find_image(screen_image(capture), picture_image(area.width, area.height, rgba), 0.9f);
    ASSERT_TRUE(match.found);
    EXPECT_EQ(match.x, 123 + 32);
    EXPECT_EQ(match.y, 45 + 20);
    // Each of the three channels is off by 10, so 30 of a possible 3 x 255 = 765 is lost, about
    // 0.961 in all. An even shift leaves the pattern itself fully correlated.
    EXPECT_EQ(match.score, static_cast<float>(1.0 - 30.0 / 765.0));
}

TEST(FindImage, SwappedRedAndBlueAreFoundOnlyWhenColoursAreIgnored) {
    const ScreenCapture capture = textured_screen(400, 300, 3);
    const Area area{200, 100, 48, 32};
    std::vector<std::uint8_t> rgba = cut_rgba(capture, area.x, area.y, area.width, area.height);
    // Steps by whole pixels of four bytes, exchanging the first and third.
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    const SearchImage screen = screen_image(capture);
    const SearchImage needle = picture_image(area.width, area.height, rgba);

    EXPECT_FALSE(find_image(screen, needle, 0.9f).found);
    // The largest of a pixel's channels stays the same when two of them trade places, so both
    // images reduce to identical planes and the score is exactly 1.
    const ImageMatch match = find_image(max_channel(screen), max_channel(needle), 0.9f);
    ASSERT_TRUE(match.found);
    EXPECT_EQ(match.x, 200 + 24);
    EXPECT_EQ(match.y, 100 + 16);
    EXPECT_EQ(match.score, 1.0f);
}

TEST(FindImage, UnrelatedNeedleIsNotFound) {
    const ScreenCapture capture = textured_screen(400, 300, 4);
    const ScreenCapture other = textured_screen(64, 64, 5);
    // The needles come from a different texture, once as a large square and once as a small one.
    EXPECT_FALSE(find_image(screen_image(capture), cut_picture(other, {0, 0, 64, 64}), 0.9f).found);
    EXPECT_FALSE(find_image(screen_image(capture), cut_picture(other, {0, 0, 24, 24}), 0.9f).found);
}

// Flat screens and repeated patterns tie at many positions: whatever the number of
// bands, the same position must win.
TEST(FindImage, TiesGiveTheSameCentreForAnyNumberOfWorkers) {
    const ScreenCapture flat = testing::flat_screen(300, 200, 90);
    ScreenCapture tiled = textured_screen(300, 200, 6);
    // Copying in place works because the pixels of the first tile map to themselves: the source is
    // never overwritten with anything else.
    for (std::uint32_t y = 0; y < 200; ++y) // every 50 x 40 tile a copy of the first
        for (std::uint32_t x = 0; x < 300; ++x)
            for (int c = 0; c < 4; ++c)
                tiled.pixels[(y * 300 + x) * 4 + c] = tiled.pixels[((y % 40) * 300 + x % 50) * 4 + c];
    // On the flat screen every position scores 1 and the 12 best are the first 12 in
    // candidate order (x, then y): y = 0 to 11 at x = 0, or x = 0 to 11 when the needle
    // is as tall as the screen. Of equal scores the later wins: the 12th.
    constexpr std::int32_t any = -1;
    struct Row {
        const ScreenCapture* screen;
        Area needle;
        std::int32_t x, y; // expected centre, or `any`
    };
    // In the first row the needle is 16 wide and as tall as the screen, so the 12th position is x
    // = 11 and the centre 11 + 8 = 19, 100. In the second it is 40 x 30, so x stays 0 and the
    // centre is 20, 11 + 15 = 26. The tiled rows only require that all worker counts agree.
    const Row rows[] = {{&flat, {0, 0, 16, 200}, 11 + 8, 100}, {&flat, {5, 5, 40, 30}, 20, 11 + 15},
                        {&flat, {0, 0, 100, 64}, 50, 11 + 32},  {&tiled, {10, 10, 20, 20}, any, any},
                        {&tiled, {50, 40, 48, 36}, any, any}};
    for (const Row& row : rows) {
        const SearchImage screen = screen_image(*row.screen);
        const SearchImage needle = cut_picture(*row.screen, row.needle);
        // One worker searches the screen as a single band and serves as the reference for the
        // others.
        const ImageMatch one = find_image(screen, needle, 0.9f, 1);
        ASSERT_TRUE(one.found);
        if (row.x != any) {
            EXPECT_EQ(one.x, row.x);
            EXPECT_EQ(one.y, row.y);
        }
        for (unsigned workers : {3u, 16u}) {
            const ImageMatch many = find_image(screen, needle, 0.9f, workers);
            EXPECT_TRUE(many.found);
            EXPECT_EQ(many.x, one.x) << workers;
            EXPECT_EQ(many.y, one.y) << workers;
            EXPECT_EQ(many.score, one.score) << workers;
        }
    }
}

TEST(FindImage, NeedleLargerThanTheScreenOrWithAZeroSideIsNotFound) {
    const ScreenCapture capture = textured_screen(100, 80, 7);
    const SearchImage screen = screen_image(capture);
    SearchImage wide = screen, tall = screen, empty;
    // Only the claimed size changes; the planes still hold 100 x 80 pixels.
    wide.width = 101;
    tall.height = 81;
    SearchImage zero_width = cut_picture(capture, {0, 0, 10, 10});
    zero_width.width = 0;
    SearchImage zero_height = cut_picture(capture, {0, 0, 10, 10});
    zero_height.height = 0;
    // The threshold is so low that almost any position would pass, so a refusal has to come from
    // the sizes and not from a poor score.
    for (const SearchImage* needle : {&wide, &tall, &empty, &zero_width, &zero_height})
        EXPECT_FALSE(find_image(screen, *needle, 0.1f).found);
    // Planes shorter than the size they claim are refused, not read past.
    SearchImage short_plane = cut_picture(capture, {0, 0, 20, 20});
    // 100 values where 20 x 20 needs 400.
    short_plane.gray.resize(100);
    EXPECT_FALSE(find_image(screen, short_plane, 0.1f).found);
}

TEST(SearchLimits, AreComputedIn32BitFloatsAndSaturate) {
    struct Row {
        float threshold;
        std::uint64_t pixels;
        std::uint64_t coarse, fine;
    };
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // The rows fit pixels x 255 x (1 - (threshold - margin)), with a margin of 0.1 for the coarse
    // limit and 0.05 for the fine one. For 0.9 and 576 pixels, 146880 x 0.2 = 29376 and 146880 x
    // 0.15 = 22032. At 2.0 the bracket is negative, and at 2^62 pixels the product no longer fits
    // 64 bits.
    const Row rows[] = {
        {0.85f, 1024, 65280, 52223}, // in 64-bit floats the coarse limit would be 65279
        {0.9f, 576, 29376, 22032},
        {0.3f, 100, 15300, 17850},   // the floors 0.4 and 0.3 of the subtracted threshold
        {2.0f, 100, 0, 0},           // negative products give 0
        {0.5f, std::uint64_t{1} << 62, most, most},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(coarse_limit(row.threshold, row.pixels), row.coarse) << row.threshold;
        EXPECT_EQ(fine_limit(row.threshold, row.pixels), row.fine) << row.threshold;
    }
}

TEST(ScoreAccepted, AllowsATenThousandthBelowTheThreshold) {
    // The lowest accepted score for a threshold of 1 is about 0.9999, which lies between these two
    // values.
    EXPECT_TRUE(score_accepted(0.99991f, 1.0f));
    EXPECT_FALSE(score_accepted(0.9998f, 1.0f));
    EXPECT_TRUE(score_accepted(0.5f, 0.5f));
    // Not-a-number on either side must be refused; a check written as "not below the threshold"
    // would let it through.
    EXPECT_FALSE(score_accepted(std::numeric_limits<float>::quiet_NaN(), 0.1f));
    EXPECT_FALSE(score_accepted(1.0f, std::numeric_limits<float>::quiet_NaN()));
}

SearchImage gray_image(std::uint32_t width, std::uint32_t height, std::vector<std::uint8_t> gray) {
    SearchImage image;
    image.width = width;
    image.height = height;
    // Only the gray plane is filled, so these scores rest on brightness alone.
    image.gray.assign(gray.begin(), gray.end());
    return image;
}

TEST(ScoreMatch, FlatNeedleScoresItsBrightnessClosenessAlone) {
    const SearchImage screen = gray_image(4, 1, {100, 110, 120, 130});
    const SearchImage needle = gray_image(2, 1, {115, 115}); // variance 0: correlation term 1
    EXPECT_EQ(score_match(screen, needle, 1, 0), 1.0f);       // window mean 115
    // The window 100, 110 sums to 210 and the needle to 230: a difference of 20 out of 2 x 255 =
    // 510. At x = 1 the sums are equal although the single pixels differ, so nothing is lost.
    EXPECT_EQ(score_match(screen, needle, 0, 0), static_cast<float>(1.0 - 20.0 / 510.0)); // mean 105
}

TEST(ScoreMatch, TexturedNeedleOverAFlatAreaScoresAtMostOneHalf) {
    const SearchImage screen = gray_image(4, 1, {90, 90, 90, 90});
    const SearchImage needle = gray_image(2, 1, {60, 120}); // mean 90, variance 900
    // The means agree, so brightness costs nothing; a flat window has no pattern to correlate
    // with, and that takes away half.
    EXPECT_EQ(score_match(screen, needle, 0, 0), 0.5f);
}

TEST(ScoreMatch, AnticorrelatedWindowScoresOneHalfAndCorrelatedOne) {
    const SearchImage screen = gray_image(4, 1, {200, 100, 200, 100});
    const SearchImage needle = gray_image(2, 1, {100, 200});
    // Both means are 150. The window 200, 100 runs exactly against the needle, yet scores no lower
    // than a flat area would.
    EXPECT_EQ(score_match(screen, needle, 0, 0), 0.5f);
    EXPECT_EQ(score_match(screen, needle, 1, 0), 1.0f);
}

// A worker's list is bounded and always holds its band's best 32 (compared with every
// position measured in full).
TEST(CoarseSearchBand, KeepsTheBandsBest32WithinAtMost96) {
    const SearchImage screen = screen_image(textured_screen(120, 90, 8));
    // The same arguments give the same screen, so the needle matches exactly at 30, 30.
    const SearchImage needle = cut_picture(textured_screen(120, 90, 8), {30, 30, 17, 18});
    std::vector<MatchCandidate> all;
    // The same rows as the band searched below: 10 to 49, the end excluded. The lowest position
    // still fits, as 49 + 18 is below 90.
    for (std::uint32_t y = 10; y < 50; ++y)
        for (std::uint32_t x = 0; x + needle.width <= screen.width; ++x) {
            std::uint64_t sum = 0;
            for (std::uint32_t r = 0; r < needle.height; ++r)
                for (std::uint32_t c = 0; c < needle.width; ++c)
                    sum += static_cast<std::uint64_t>(std::abs(screen.gray[(y + r) * screen.width + x + c] -
                                                               needle.gray[r * needle.width + c]));
            all.push_back({sum, x, y});
        }
    std::sort(all.begin(), all.end());
    // Of the 104 x 40 = 4160 positions at least 501 are within this limit, so the search has to
    // drop candidates to stay at 96.
    const std::uint64_t limit = all[500].sum; // a few hundred positions within the limit
    std::vector<MatchCandidate> band = coarse_search_band(screen, needle, 10, 50, limit);
    EXPECT_LE(band.size(), 96u);
    // The order in which the band returns its candidates is not part of the check, so they are
    // sorted before the best 32 are compared.
    std::sort(band.begin(), band.end());
    ASSERT_GE(band.size(), 32u);
    EXPECT_EQ(std::vector<MatchCandidate>(band.begin(), band.begin() + 32),
              std::vector<MatchCandidate>(all.begin(), all.begin() + 32));
    // The best candidate is the place the needle was cut from.
    EXPECT_EQ(band[0].sum, 0u);
    EXPECT_EQ(band[0].x, 30u);
}

} // namespace
} // namespace pentilay
