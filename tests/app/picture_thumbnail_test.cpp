#include "app/picture_thumbnail.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

TEST(ThumbnailScale, FitsTheWidthAndTheHeightLimitAndEnlargesAtMostThreeTimes) {
    struct Row {
        float available_width;
        float max_height;
        std::uint32_t width;
        std::uint32_t height;
        float scale;
    };
    const Row rows[] = {
        {400, 140, 1000, 100, 0.396f}, // the width decides: 396 x 39.6
        {400, 140, 10, 10, 3.0f},      // never more than three times
        {400, 140, 100, 700, 0.2f},    // the height limit decides
        {400, 70, 100, 700, 0.1f},     // an additional image's lower limit
        {30, 140, 100, 10, 0.4f},      // a narrow slot still gives 40 px of width
        {44, 140, 40, 10, 1.0f},       // 44 - 4 = 40: just the minimum
        {30, 140, 100, 1000, 0.14f},   // narrow, but the height limit is tighter
        {400, 140, 0, 10, 0.0f},       // no pixels: nothing to scale
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(thumbnail_scale(row.available_width, row.max_height, row.width, row.height), row.scale)
            << row.available_width << " " << row.max_height << " " << row.width << "x" << row.height;
}

TEST(PictureTextHash, SameTextSameKeyAndTheTextureNameCarriesIt) {
    const std::string text = "iVBORw0KGgoAAAANSUhEUgAAAAE=";
    EXPECT_EQ(picture_text_hash(text), picture_text_hash(std::string(text)));
    EXPECT_NE(picture_text_hash(text), picture_text_hash(text + "A"));
    EXPECT_EQ(thumbnail_texture_name(1234567890123456789ull), "img1234567890123456789");
    EXPECT_EQ(thumbnail_texture_name(0), "img0");
}

} // namespace
} // namespace pentilay
