/*
 * Checks the action model with tables of small action lists: how block openers pair with their
 * ends, which name and number a kind has, and how the two list comparisons differ. actions_equal
 * compares floats as numbers and actions_identical compares their bits, so the NaN and signed-zero
 * rows stand in both tables with opposite results. Rows carry a name that is printed on failure,
 * because a check inside a loop reports the same source position for every row.
 */
#include "model/action.h"

#include "support/action_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pentilay {
namespace {

using testing::end;
using testing::find_text;
using testing::image;
using testing::loop;
using testing::wait;

// The fields other than threshold keep their defaults, so two of these actions can differ in that
// float alone. The local variable hides the builder function image inside this body.
Action threshold(float value) {
    Action::Image image;
    image.threshold = value;
    return {image};
}
// Sets both floats of a sound, so that a row can hold one fixed while the other is NaN or differs.
Action sound(float level, float match_level) {
    Action::Sound detect;
    detect.level = level;
    detect.match_level = match_level;
    return {detect};
}

TEST(FindBlockPartner, PairsOpenersAndEndsAcrossNestedBlocks) {
    struct Row {
        const char* name;
        ActionList actions;
        std::size_t index;
        std::optional<std::size_t> partner;
    };
    // Positions: 0 loop, 1 image block, 2 wait, 3 end of the image block, 4 end of the loop. The
    // index and partner columns below refer to these.
    const ActionList nested{loop(2), image(OnFound::Block), wait(1), end(), end()};
    // Pairing has to count just the actions that open a block. A text search with Block does not,
    // so in its list the end at 2 belongs to the loop at 0. In the surplus row the end at 1
    // already closes the loop, which leaves the end at 2 without a partner.
    const Row rows[] = {
        {"outer loop to its end", nested, 0, 4},
        {"image block to its end", nested, 1, 3},
        {"inner end back to the image", nested, 3, 1},
        {"outer end back to the loop", nested, 4, 0},
        {"a wait has none", nested, 2, std::nullopt},
        {"an end at the start has none", {end(), loop(1)}, 0, std::nullopt},
        {"a loop without an end has none", {loop(1), wait(1)}, 0, std::nullopt},
        {"text search with Block opens nothing", {loop(1), find_text(OnFound::Block), end()}, 0, 2},
        {"text search with Block has no partner", {loop(1), find_text(OnFound::Block), end()}, 1, std::nullopt},
        {"image that only clicks opens nothing", {loop(1), image(OnFound::Click), end()}, 2, 0},
        {"surplus end finds no opener", {loop(1), end(), end()}, 2, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(find_block_partner(row.actions, row.index), row.partner) << row.name;
    }
}

TEST(ActionOpensBlock, OnlyLoopStartAndBlockImages) {
    // A count of 0 still opens a block, although kind_name gives that loop a different name.
    EXPECT_TRUE(loop(0).opens_block());
    EXPECT_TRUE(image(OnFound::Block).opens_block());
    EXPECT_FALSE(image(OnFound::ExitLoop).opens_block());
    EXPECT_FALSE(find_text(OnFound::Block).opens_block());
    EXPECT_FALSE(end().opens_block());
}

TEST(ActionKindName, NamesEveryKindAndTellsLoopFromRepeat) {
    // A loop's name depends on its count: 0 gives "Loop", while 1 and 256 give "Repeat". 256 would
    // turn into 0 if the count were ever cut to one byte, and would then be named "Loop".
    const std::pair<Action, std::string_view> rows[] = {
        {{Action::Click{}}, "Mouse click"},     {{Action::Move{}}, "Cursor position"},
        {{Action::Scroll{}}, "Mouse wheel"},    {{Action::Path{}}, "Mouse movement"},
        {{Action::Key{}}, "Key press"},         {{Action::Text{}}, "Type text"},
        {wait(5), "Wait"},                      {image(OnFound::Nothing), "Detect image"},
        {find_text(OnFound::Nothing), "Detect text"}, {{Action::Sound{}}, "Detect sound"},
        {loop(0), "Loop"},                      {loop(1), "Repeat"},
        {loop(256), "Repeat"},                  {end(), "End"},
        {{Action::Run{}}, "Run a program"},     {{Action::Comment{}}, "Note"},
    };
    for (const auto& [action, name] : rows) EXPECT_EQ(action.kind_name(), name);
}

// Pins the zero-based numbers at three places. Inserting a kind anywhere before Comment changes at
// least the last of them.
TEST(ActionKind, IsThePositionInTheKindList) {
    EXPECT_EQ(static_cast<int>(Action{Action::Click{}}.kind()), 0);
    EXPECT_EQ(static_cast<int>(Action{Action::Sound{}}.kind()), 9);
    EXPECT_EQ(static_cast<int>(Action{Action::Comment{}}.kind()), 13);
}

TEST(ActionsEqual, ComparesListsPositionByPositionAndFloatsNumerically) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Action::Image with_goto;
    with_goto.others.push_back({"", 0, 0, OnFound::Click, Then::go_to(3)});
    // Copied before the change, so the goto number, 3 against 4, is the sole difference between
    // the two images.
    Action::Image with_other_goto = with_goto;
    with_other_goto.others[0].then = Then::go_to(4);
    // A position of 0,0 is a real position and must not be mistaken for an unset one.
    Action::Click at_origin;
    at_origin.pos = Point{0, 0};

    struct Row {
        const char* name;
        ActionList a;
        ActionList b;
        bool equal;
    };
    // The two text rows look alike on screen: one is an e followed by a combining accent, the
    // other the single character é. They differ because no Unicode normalization takes place.
    const Row rows[] = {
        {"same actions", {wait(1), loop(2)}, {wait(1), loop(2)}, true},
        {"swapped order", {wait(1), loop(2)}, {loop(2), wait(1)}, false},
        {"prefix is not equal", {wait(1)}, {wait(1), wait(1)}, false},
        {"empty lists", {}, {}, true},
        {"different kinds with zero fields", {{Action::LoopEnd{}}}, {{Action::Comment{}}}, false},
        {"zero equals minus zero", {threshold(0.0f)}, {threshold(-0.0f)}, true},
        {"NaN equals nothing", {threshold(nan)}, {threshold(nan)}, false},
        {"NaN level too", {sound(nan, 0.6f)}, {sound(nan, 0.6f)}, false},
        {"goto numbers differ", {{with_goto}}, {{with_other_goto}}, false},
        {"no position differs from 0,0", {{Action::Click{}}}, {{at_origin}}, false},
        {"texts compare by bytes", {{Action::Text{"e\xCC\x81"}}}, {{Action::Text{"\xC3\xA9"}}}, false},
    };
    for (const Row& row : rows) EXPECT_EQ(actions_equal(row.a, row.b), row.equal) << row.name;
}

TEST(ActionsIdentical, ComparesFloatsByTheirBits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Action::Image with_other;
    with_other.others.push_back({"abc", 1, 2, OnFound::Move, Then{Then::Kind::Stop, 0}});
    // Differs from with_other in one string inside the nested list, so a comparison that looked
    // just at the image's own floats would miss it.
    Action::Image with_other_picture = with_other;
    with_other_picture.others[0].png = "abd";
    Action::Sound with_sample;
    with_sample.sample = "AQI=";

    struct Row {
        const char* name;
        ActionList a;
        ActionList b;
        bool identical;
    };
    // Zero and minus zero compare equal as numbers but differ in the sign bit, and a NaN has the
    // same bits as its own copy.
    const Row rows[] = {
        {"a NaN is identical to itself", {threshold(nan)}, {threshold(nan)}, true},
        {"NaN levels too", {sound(nan, nan)}, {sound(nan, nan)}, true},
        {"zero is not minus zero", {threshold(0.0f)}, {threshold(-0.0f)}, false},
        {"match levels differ", {sound(0.5f, 0.6f)}, {sound(0.5f, 0.7f)}, false},
        {"the other fields still count", {{with_other}}, {{with_other_picture}}, false},
        {"a sound's sample counts", {{with_sample}}, {sound(0.0f, 0.6f)}, false},
        {"other kinds as ==", {wait(1), loop(2)}, {wait(1), loop(2)}, true},
        {"different kinds", {wait(0)}, {{Action::LoopEnd{}}}, false},
        {"lengths differ", {wait(1)}, {wait(1), wait(1)}, false},
    };
    for (const Row& row : rows) EXPECT_EQ(actions_identical(row.a, row.b), row.identical) << row.name;
}

TEST(ThenEquality, IgnoresTheNumberUnlessGoto) {
    // The inner parentheses keep the commas between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ((Then{Then::Kind::Stop, 5}), (Then{Then::Kind::Stop, 0}));
    EXPECT_NE(Then::go_to(1), Then::go_to(2));
    // The number is 0 on both sides, so the kinds alone must make them unequal.
    EXPECT_NE(Then::go_to(0), (Then{Then::Kind::Continue, 0}));
}

TEST(ActionClone, IsADeepCopy) {
    Action::Image image;
    image.png = "iVBOR";
    image.others.push_back({"abc", 1, 2, OnFound::Move, Then{Then::Kind::Stop, 0}});
    Action original{image};
    Action copy = original.clone();
    // The original is changed after cloning: if the two shared the nested list, the copy would
    // read "changed" too.
    std::get<Action::Image>(original.value).others[0].png = "changed";
    EXPECT_EQ(std::get<Action::Image>(copy.value).others[0].png, "abc");
}

} // namespace
} // namespace pentilay
