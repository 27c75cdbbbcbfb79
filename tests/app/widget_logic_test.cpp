/*
 * Checks the calculations behind the widgets without opening a window: number steps on a grid, the
 * timing of a held arrow, key comparison, and ribbon sizes. All inputs, the time included, are
 * passed as arguments, so the tables can name exact moments and edges.
 */
#include "app/widget_logic.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

TEST(SpinStepTest, WholeNumbersLandOnTheGridAndStayInTheRange) {
    struct Row {
        std::int64_t value;
        int step;
        std::int64_t grid, minimum, maximum, expected;
    };
    // The value is first rounded to its nearest grid line, then moved by the step, then held in
    // the range. With 1249 on a grid of 500, 2.498 rounds to 2, one step down is 1, and the result
    // is 500. With 3 on a grid of 5, 0.6 rounds to 1, the step gives 0, and the minimum lifts it
    // to 5.
    const Row rows[] = {
        {5, 1, 1, 0, 10, 6},
        {5, -1, 1, 0, 10, 4},
        {1, -1, 1, 1, 10'000'000, 1},         // at the minimum it stays there
        {10'000'000, 1, 1, 1, 10'000'000, 10'000'000},
        {520, 1, 50, 0, 100'000, 550},        // 520 / 50 = 10.4: 10, then one step
        {525, 1, 50, 0, 100'000, 600},        // 10.5 rounds away from zero: 11
        {525, -1, 50, 0, 100'000, 500},
        {1234, 1, 500, 0, 3'600'000, 1500},   // the waits' time limit
        {1249, -1, 500, 0, 3'600'000, 500},
        {12, 1, 5, 5, 100, 15},               // the sound match level in percent
        {3, -1, 5, 5, 100, 5},                // off the grid below the minimum: the bound
        {-15, 1, 10, -100, 100, -10},         // -1.5 rounds away from zero: -2, then -1
        {7, 1, 0, 0, 10, 8},                  // a missing grid counts as 1
    };
    for (const Row& row : rows)
        EXPECT_EQ(spin_step(row.value, row.step, row.grid, row.minimum, row.maximum), row.expected)
            << row.value << " step " << row.step << " on " << row.grid;
}

TEST(SpinStepTest, TheSpeedFactorMovesByQuarters) {
    struct Row {
        float value;
        int step;
        float expected;
    };
    // The same rule in quarters: 1.1 is 4.4 quarters, which rounds to 4, so a step up gives 1.25
    // and a step down 0.75. 3.9 rounds to 16 quarters, and the 17th is cut back to the maximum of
    // 4.0.
    const Row rows[] = {
        {1.1f, 1, 1.25f}, {1.1f, -1, 0.75f}, {1.0f, 1, 1.25f}, {0.25f, -1, 0.25f},
        {4.0f, 1, 4.0f},  {3.9f, 1, 4.0f},   {1.125f, 1, 1.5f}, // 4.5 quarters round up to 5
    };
    for (const Row& row : rows)
        EXPECT_FLOAT_EQ(spin_step(row.value, row.step, 0.25f, 0.25f, 4.0f), row.expected)
            << row.value << " step " << row.step;
}

TEST(ArrowRepeatTest, StepsAtThePressAfterTheFirstDelayThenAtTheInterval) {
    struct Row {
        std::optional<double> due;
        bool pressed;
        double now;
        bool step;
        std::optional<double> next;
    };
    // The caller hands next_due back as due in the next frame. The press schedules the first
    // repeat 0.4 s later, and repeats follow at 0.06 s. After a late frame the next time counts
    // from now, 5.7 + 0.06, so missed steps are not made up.
    const Row rows[] = {
        {std::nullopt, false, 5.0, false, std::nullopt}, // idle
        {std::nullopt, true, 5.0, true, 5.4},            // the press
        {5.4, true, 5.39, false, 5.4},                   // not yet
        {5.4, true, 5.4, true, 5.46},                    // due
        {5.4, true, 5.7, true, 5.76},                    // a late frame steps once
        {5.46, false, 5.5, false, std::nullopt},         // released: forgotten
    };
    for (const Row& row : rows) {
        const ArrowRepeat repeat = arrow_repeat(row.due, row.pressed, row.now);
        EXPECT_EQ(repeat.step, row.step) << "at " << row.now;
        // Stops the test before an empty next_due could be dereferenced below.
        ASSERT_EQ(repeat.next_due.has_value(), row.next.has_value()) << "at " << row.now;
        if (row.next) EXPECT_DOUBLE_EQ(*repeat.next_due, *row.next) << "at " << row.now;
    }
}

TEST(KeysEqualLooseTest, SidedModifiersMatchTheirGenericKeyOnly) {
    struct Row {
        std::uint16_t a, b;
        bool equal;
    };
    const Row rows[] = {
        {65, 65, true},   {65, 66, false},
        {160, 16, true},  {16, 161, true},  {160, 161, false}, // Shift
        {162, 17, true},  {163, 17, true},  {162, 163, false}, // Ctrl
        {164, 18, true},  {165, 18, false}, {165, 165, true},  // left Alt; the right one stays itself
        {160, 17, false}, {16, 17, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(keys_equal_loose(row.a, row.b), row.equal) << row.a << " and " << row.b;
        // The answer must not depend on which key is the pressed one and which the stored one.
        EXPECT_EQ(keys_equal_loose(row.b, row.a), row.equal) << row.b << " and " << row.a;
    }
}

TEST(RibbonLogicTest, ButtonWidthsAndGroupPadding) {
    // Narrow content gets a minimum width of 60; wider content pushes the button beyond it.
    EXPECT_EQ(ribbon_button_width(20, false), 60);
    EXPECT_EQ(ribbon_button_width(50, false), 68);
    EXPECT_EQ(ribbon_button_width(30, true), 60);
    EXPECT_EQ(ribbon_button_width(40, true), 70);

    EXPECT_EQ(ribbon_group_padding(40, 6), 20);
    // 19.9 * 32 = 636.8 rounds to 637, and 637 / 32 = 19.90625, which a float holds exactly, so
    // EXPECT_EQ is enough.
    EXPECT_EQ(ribbon_group_padding(40.1f, 6), 19.90625f); // 19.9 to 1/32 point
    EXPECT_EQ(ribbon_group_padding(66, 6), 0);
    EXPECT_EQ(ribbon_group_padding(64, 6), 0); // never negative
    EXPECT_EQ(ribbon_group_padding(80, 6), 0);
}

} // namespace
} // namespace pentilay
