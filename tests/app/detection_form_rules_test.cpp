/*
 * Checks the rules behind the detection form with plain values, without a window or an engine.
 * They decide which actions the list offers, when a click point applies and how its offsets start,
 * what time limit a tick gives, and when the text test can run. Most cases sit in tables whose
 * rows pair an input with the expected result.
 */
#include "app/detection_form_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pentilay {
namespace {

// Reduces the rows to their labels in order, as strings, so that a comparison covers content,
// order and number of rows at once.
std::vector<std::string> labels(const std::vector<FoundOption>& rows) {
    std::vector<std::string> out;
    for (const FoundOption& row : rows) out.emplace_back(row.label);
    return out;
}

TEST(FoundRows, AValueOutsideTheFormsTableGetsOneMoreRowNamedByTheLabelRule) {
    struct Row {
        FoundTable table;
        OnFound value;
        std::vector<std::string> shown;
    };
    // Click is in the image table, so its four rows stay as they are, while DoubleClick is not and
    // gets a fifth row at the end. The added label does not come from the form's own table: the
    // text table shows Nothing as "Just continue", yet Block is added there as "Do nothing". In
    // the last row "Do nothing" appears twice, the second time for the added ExitLoop.
    const Row rows[] = {
        {FoundTable::Image, OnFound::Click, {"Click on it", "Move the mouse there", "Play another macro", "Leave the loop"}},
        {FoundTable::Image,
         OnFound::DoubleClick,
         {"Click on it", "Move the mouse there", "Play another macro", "Leave the loop", "Double-click"}},
        {FoundTable::Image,
         OnFound::Nothing,
         {"Click on it", "Move the mouse there", "Play another macro", "Leave the loop", "Do nothing"}},
        {FoundTable::Text,
         OnFound::Block,
         {"Click on it", "Double-click", "Right-click", "Move the mouse there", "Just continue", "Do nothing"}},
        {FoundTable::Text,
         OnFound::Nothing,
         {"Click on it", "Double-click", "Right-click", "Move the mouse there", "Just continue"}},
        {FoundTable::OtherImage, OnFound::RightClick, {"Click on it", "Move the mouse there", "Do nothing", "Right-click"}},
        {FoundTable::OtherImage, OnFound::ExitLoop, {"Click on it", "Move the mouse there", "Do nothing", "Do nothing"}},
    };
    for (const Row& row : rows) EXPECT_EQ(labels(found_rows_shown(row.table, row.value)), row.shown) << int(row.value);
    // The additional-image table names Nothing before the text table does.
    EXPECT_EQ(option_label(OnFound::Nothing), "Do nothing");
    EXPECT_EQ(option_label(OnFound::DoubleClick), "Double-click");
}

TEST(ClickSpot, ShowsOnlyForValuesThatActAtThePoint) {
    for (const OnFound value : {OnFound::Move, OnFound::Click, OnFound::DoubleClick, OnFound::RightClick})
        EXPECT_TRUE(found_acts_at_point(value)) << int(value);
    for (const OnFound value : {OnFound::Nothing, OnFound::Block, OnFound::ExitLoop})
        EXPECT_FALSE(found_acts_at_point(value)) << int(value);
    EXPECT_EQ(offset_minimum(false), -5000);
    // With true the lower limit rises to 0, which fits the magnitudes that ticking random
    // produces.
    EXPECT_EQ(offset_minimum(true), 0);
}

TEST(ClickSpot, TickingRandomStartsFromAThirdOfThePictureOrTheOffsetsMagnitude) {
    struct Row {
        Point offset;
        std::uint32_t w, h;
        Point after;
    };
    // An offset of zero on both axes takes a third of the picture, rounded down but at least 1:
    // 100 x 40 gives 33 and 13, and 4 x 4 gives 1 and 1. If either axis is set, both keep their
    // magnitudes, so {0, -3} becomes {0, 3} and x is not filled in.
    const Row rows[] = {
        {{0, 0}, 100, 40, {33, 13}},
        {{0, 0}, 4, 4, {1, 1}},
        {{0, 0}, 0, 0, {1, 1}}, // no picture yet
        {{-12, 7}, 100, 40, {12, 7}},
        {{0, -3}, 100, 40, {0, 3}},
        {{INT32_MIN, 5}, 100, 40, {INT32_MAX, 5}},
    };
    // INT32_MIN has no positive counterpart in 32 bits, and negating it would overflow, so its
    // magnitude is held at INT32_MAX.
    for (const Row& row : rows) {
        EXPECT_EQ(offset_when_random_ticked(row.offset, default_random_spread(row.w, row.h)), row.after)
            << row.offset.x << "," << row.offset.y;
    }
}

TEST(TimeLimit, TickingGivesFiveSecondsAndClearingNone) {
    // The limit is in milliseconds, and 0 means none.
    EXPECT_EQ(timeout_after_toggle(true), 5000u);
    EXPECT_EQ(timeout_after_toggle(false), 0u);
}

TEST(TestNow, NeedsAnIdleTestAndATextThatIsNotOnlySpace) {
    EXPECT_TRUE(text_test_enabled(false, " OK "));
    EXPECT_FALSE(text_test_enabled(false, "   \t"));
    EXPECT_FALSE(text_test_enabled(false, ""));
    EXPECT_FALSE(text_test_enabled(true, "OK"));
}

} // namespace
} // namespace pentilay
