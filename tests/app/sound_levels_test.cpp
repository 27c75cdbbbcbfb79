/*
 * Checks how sound levels turn into whole percents, how the level bar maps clicks and fills, and
 * how long a recording of a given number of frames lasts. The tables feed free functions, so no
 * state passes from one row to the next. They dwell on the limits: both ends of a range, values
 * beyond them, NaN and a bar with no width.
 */
#include "app/sound_levels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pentilay {
namespace {

// The shown percent never falls below 10. An arrow first rounds it to the nearest multiple of 5
// and then steps: 62 becomes 60, so one step up gives 65 and one down gives 55.
TEST(SoundPercents, MatchLevelShowsOnTheFiveGridAfterArrows) {
    struct Row {
        float match_level;
        int shown;
        int steps;
        int after;
    };
    const Row rows[] = {
        {0.6f, 60, 1, 65},   {0.62f, 62, 1, 65},   {0.62f, 62, -1, 55}, {0.63f, 63, 1, 70}, // round(12.6) = 13
        {0.05f, 10, 1, 15},  {0.0f, 10, -1, 10},   {1.0f, 100, 1, 100}, {1.7f, 100, -2, 90},
        {0.8f, 80, 0, 80},   {0.5f, 50, 3, 65},
    };
    for (const Row& row : rows) {
        const int shown = match_level_percent(row.match_level);
        EXPECT_EQ(shown, row.shown) << row.match_level;
        EXPECT_EQ(match_percent_after_arrows(shown, row.steps), row.after) << row.match_level << " " << row.steps;
    }
    EXPECT_FLOAT_EQ(fraction_from_percent(65), 0.65f);
}

TEST(SoundPercents, LevelShowsOneToAHundred) {
    struct Row {
        float level;
        int shown;
    };
    // 0.004 rounds to 0 and is raised to 1. NaN has to end at 1 as well, although it passes
    // through a plain clamp unchanged.
    const Row rows[] = {{0.004f, 1}, {0.0f, 1}, {0.016f, 2}, {0.3f, 30}, {1.0f, 100}, {2.0f, 100},
                        {std::numeric_limits<float>::quiet_NaN(), 1}, {-0.5f, 1}};
    for (const Row& row : rows) EXPECT_EQ(level_percent(row.level), row.shown) << row.level;
    EXPECT_FLOAT_EQ(fraction_from_percent(1), 0.01f);
}

TEST(LevelBar, AClickSetsTheThresholdOnTheHundredthGrid) {
    struct Row {
        float x;
        float threshold;
    };
    // A bar from x = 100, 400 wide.
    const Row rows[] = {
        {100, 0.01f}, // the very left edge: never 0
        {50, 0.01f},  {120, 0.05f}, {301, 0.5f}, {302.2f, 0.51f}, {500, 1.0f}, {900, 1.0f},
    };
    // For x = 302.2 the click lies 202.2 / 400 = 0.5055 along the bar, which rounds to 0.51.
    for (const Row& row : rows) EXPECT_FLOAT_EQ(level_bar_threshold_at(row.x, 100, 400), row.threshold) << row.x;
    EXPECT_FLOAT_EQ(level_bar_threshold_at(10, 0, 0), 0.01f) << "a bar without width";
}

TEST(LevelBar, FillAndItsColour) {
    // A full bar fills two points less than its width, so half of 202 gives 0.5 x 200 = 100.
    EXPECT_FLOAT_EQ(level_bar_fill_width(0.5f, 202), 100);
    EXPECT_FLOAT_EQ(level_bar_fill_width(1.5f, 202), 200);
    EXPECT_FLOAT_EQ(level_bar_fill_width(-1, 202), 0);
    EXPECT_FLOAT_EQ(level_bar_fill_width(std::nanf(""), 202), 0);

    EXPECT_TRUE(level_bar_reached(0.6f, 0.6f)) << "exactly the threshold is green";
    EXPECT_FALSE(level_bar_reached(0.59f, 0.6f));
    EXPECT_FALSE(level_bar_reached(1.0f, std::nullopt)) << "the recording bar has no line";
}

TEST(Recorder, ElapsedTimeIsTenMillisecondsPerFrame) {
    EXPECT_EQ(recorded_duration_ms(250), 2500u);
    EXPECT_EQ(recorded_duration_ms(0), 0u);
}

} // namespace
} // namespace pentilay
