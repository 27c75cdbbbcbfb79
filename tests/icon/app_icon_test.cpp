#include "icon/app_icon.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace pentilay {
namespace {

using Rgba = std::array<int, 4>;

class Icon {
public:
    explicit Icon(std::uint32_t n) : n_(n), pixels_(draw_app_icon(n)) {}
    Rgba at(std::uint32_t row, std::uint32_t column) const {
        const std::uint8_t* p = &pixels_[(std::size_t{row} * n_ + column) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::uint32_t n() const { return n_; }
    std::size_t bytes() const { return pixels_.size(); }

private:
    std::uint32_t n_;
    std::vector<std::uint8_t> pixels_;
};

// The unmixed tile colour of a row, as the gradient gives it, truncated.
Rgba base(std::uint32_t row, std::uint32_t n, int alpha) {
    const double r = row;
    return {static_cast<int>(66 - 45 * r / n), static_cast<int>(135 - 41 * r / n), static_cast<int>(245 - 45 * r / n),
            alpha};
}

constexpr Rgba kWhite{255, 255, 255, 255};

TEST(DrawAppIcon, CornersAreTransparentAndTheTopRowHasTheTopColourPartlyCovered) {
    for (const std::uint32_t n : {16u, 32u, 64u}) {
        SCOPED_TRACE(n);
        const Icon icon(n);
        ASSERT_EQ(icon.bytes(), std::size_t{n} * n * 4);
        for (const auto [row, column] : {std::pair{0u, 0u}, {0u, n - 1}, {n - 1, 0u}, {n - 1, n - 1}}) {
            EXPECT_EQ(icon.at(row, column), (Rgba{0, 0, 0, 0}));
        }
        int touched = 0;
        for (std::uint32_t column = 0; column < n; ++column) {
            const Rgba pixel = icon.at(0, column);
            if (pixel[3] == 0) continue;
            ++touched;
            EXPECT_EQ((Rgba{pixel[0], pixel[1], pixel[2]}), (Rgba{66, 135, 245})) << column;
            EXPECT_LT(pixel[3], 255) << column;
        }
        EXPECT_EQ(touched > 0, n < 64); // at 64 pixels the top vertex (y = 1.28) lies below row 0
    }
}

// Worked out by hand from the drawing's definition.
TEST(DrawAppIcon, PixelsWorkedOutByHand) {
    struct Case {
        std::uint32_t n, row, column;
        Rgba expected;
    };
    const Case cases[] = {
        // The top vertex at y = 0.64: two of the 16 samples of each middle pixel.
        {32, 0, 15, {66, 135, 245, 31}},
        {32, 0, 16, {66, 135, 245, 31}},
        // Inside the tile, right of the glyph: the row's own colour, opaque.
        {64, 40, 50, base(40, 64, 255)},
        // 12 of 16 samples on the stem (x = 10.67, half-width 1.53): 3/4 of the way
        // to white, cut, not rounded (green 217.95).
        {32, 22, 9, {200, 217, 244, 255}},
        // Fully on the stem.
        {32, 22, 10, kWhite},
        {64, 44, 21, kWhite},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Icon(c.n).at(c.row, c.column), c.expected) << c.n << " px, row " << c.row << ", column " << c.column;
    }
}

// Across the stem, in a row away from the bowl and the foot: which pixels the glyph
// touches and which it covers show its half-width, max(1.15 n / 24, 0.9).
TEST(DrawAppIcon, TheStemIsAsWideAsTheHalfWidthRuleSays) {
    struct Case {
        std::uint32_t n, row;
        std::uint32_t first_touched, last_touched, first_white, last_white;
    };
    const Case cases[] = {
        {32, 22, 9, 12, 10, 11}, // 1.53 px either side of x = 10.67
        {64, 44, 18, 24, 19, 23}, // 3.07 px either side of x = 21.33
        {16, 10, 4, 6, 5, 5},    // the 0.9 px lower bound (1.15 x 16 / 24 would be 0.77)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const Icon icon(c.n);
        for (std::uint32_t column = 0; column < c.n / 2; ++column) {
            const Rgba pixel = icon.at(c.row, column);
            const bool touched = pixel[3] > 0 && pixel != base(c.row, c.n, pixel[3]);
            EXPECT_EQ(touched, column >= c.first_touched && column <= c.last_touched) << column;
            EXPECT_EQ(pixel == kWhite, column >= c.first_white && column <= c.last_white) << column;
        }
    }
}

TEST(DrawAppIcon, EveryDrawnPixelIsBetweenTheTileColourAndWhite) {
    const Icon icon(64);
    for (std::uint32_t row = 0; row < 64; ++row) {
        for (std::uint32_t column = 0; column < 64; ++column) {
            const Rgba pixel = icon.at(row, column);
            if (pixel[3] == 0) {
                EXPECT_EQ(pixel, (Rgba{0, 0, 0, 0}));
                continue;
            }
            const Rgba tile = base(row, 64, pixel[3]);
            for (int channel = 0; channel < 3; ++channel) {
                EXPECT_GE(pixel[channel], tile[channel]) << row << "," << column;
            }
        }
    }
}

} // namespace
} // namespace pentilay
