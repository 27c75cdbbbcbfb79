/*
 * Checks how long an action list is estimated to take up to a chosen row, and whether that figure
 * is exact, approximate, endless or live. Most tests are tables of small lists run through one
 * checking function, which compares both the kind and the milliseconds. The last test covers the
 * status bar's version, which also depends on the selection and on two flags.
 */
#include "app/duration_estimate.h"

#include "support/action_builders.h"

#include <gtest/gtest.h>

#include <limits>

namespace pentilay {
namespace {

constexpr std::uint64_t max_ms = std::numeric_limits<std::uint64_t>::max();
// Larger than any index used here, so the range covers the whole list.
constexpr std::size_t to_end = std::numeric_limits<std::size_t>::max();

using testing::end;
using testing::image;
using testing::loop;
using testing::wait;

DurationEstimate exact(std::uint64_t ms) { return {ms, DurationKind::Exact}; }
DurationEstimate approximately(std::uint64_t ms) { return {ms, DurationKind::Approximate}; }
// The milliseconds are compared too, so an endless estimate must report 0 and not the sum gathered
// before the loop.
const DurationEstimate endless{0, DurationKind::Endless};

struct Row {
    const char* why;
    ActionList actions;
    // Index of the last row counted, itself included: 1 in waits of 100, 200 and 400 gives 300.
    std::size_t last;
    DurationEstimate estimate;
};

// Uses expectations that do not stop the test, so one wrong row does not hide the rows after it;
// the row's reason is printed with the failure.
void check(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const DurationEstimate estimate = estimate_duration(row.actions, row.last);
        EXPECT_EQ(estimate.kind, row.estimate.kind) << row.why;
        EXPECT_EQ(estimate.ms, row.estimate.ms) << row.why;
    }
}

// A path lasts as long as its longer track: 700 against 300, then 900 for the second path, makes
// 1600. The typed text has four characters, the newline included, so 4 * 25 = 100; its seven UTF-8
// bytes would give 175.
TEST(EstimateDuration, AddsWhatEachKindWaitsFor) {
    check({
        {"empty", {}, to_end, exact(0)},
        {"hold of a click", {{Action::Click{MouseButton::Left, ClickMode::Click, {}, 120}}}, 0, exact(120)},
        {"movement", {{Action::Move{1, 2, 500}}}, 0, exact(500)},
        {"the later end of a path",
         {{Action::Path{{{0, 0, 10}, {1, 1, 700}}, {{1, 1, 300}}}}, {Action::Path{{}, {{1, 1, 900}}}}},
         to_end,
         exact(1600)},
        {"only a tap holds", {{Action::Key{{65}, KeyMode::Tap, 40}}, {Action::Key{{65}, KeyMode::Press, 40}}}, to_end,
         exact(40)},
        {"typing counts characters, not bytes", {{Action::Text{"h\u00E9\u4E2D\n", 25}}}, 0, exact(100)},
        {"no movement for wheel, program, note",
         {{Action::Scroll{5}}, {Action::Run{"x.exe", ""}}, {Action::Comment{"c"}}},
         to_end,
         exact(0)},
        {"the range ends at the selected row", {wait(100), wait(200), wait(400)}, 1, exact(300)},
        {"a range past the end takes it all", {wait(100), wait(200)}, 7, exact(300)},
    });
}

// A random wait adds half of its random part: 1000 + 500 + (250 + 50) = 1800, and half of 5 is cut
// to 2. Waits for an image, a text or a sound add nothing themselves but still make the whole sum
// approximate.
TEST(EstimateDuration, UnknownWaitsMakeItApproximate) {
    check({
        {"the third of four rows", {wait(1000), {Action::Move{0, 0, 500}}, wait(250, 100), wait(1000)}, 2,
         approximately(1800)},
        {"half the random part, rounded down", {wait(0, 5)}, 0, approximately(2)},
        {"an image wait", {image(OnFound::Click), wait(10)}, to_end, approximately(10)},
        {"a text wait", {{Action::FindText{}}}, 0, approximately(0)},
        {"a sound wait", {{Action::Sound{}}}, 0, approximately(0)},
    });
}

// A block is multiplied only when its end lies in the range. Nested blocks resolve from the
// inside: 10 + 3 * 100 = 310, twice is 620, and the single waits around it make 622. For the same
// reason an endless loop whose end is outside the range counts its body once.
TEST(EstimateDuration, BlocksMultiplyByTheirCountAndEndlessLoopsStopTheWalk) {
    check({
        {"a closed block", {loop(3), wait(200), end()}, 2, exact(600)},
        {"an endless block", {loop(0), wait(200), end(), wait(5)}, to_end, endless},
        {"an endless block not yet closed in the range", {loop(0), wait(200), end()}, 1, exact(200)},
        {"inside an open block it counts once", {loop(5), wait(100)}, 1, exact(100)},
        {"nested", {wait(1), loop(2), wait(10), loop(3), wait(100), end(), end(), wait(1)}, to_end, exact(622)},
        {"an unmatched end does nothing", {wait(10), end(), wait(10)}, to_end, exact(20)},
        {"an endless block inside a counted one", {loop(2), loop(0), end(), end()}, to_end, endless},
    });
}

// Playback and the table pair a LoopEnd with the nearest opener, an image block
// included; the estimate pairs them the same way.
TEST(EstimateDuration, AnImageBlockClosesWithItsOwnEnd) {
    // The first end belongs to the image block, so the loop repeats all three waits: 3 * (100 + 50
    // + 10) = 480. Closing the loop at that end instead would give 3 * 150 + 10 = 460.
    check({
        {"image block inside a loop",
         {loop(3), wait(100), image(OnFound::Block), wait(50), end(), wait(10), end()},
         to_end,
         approximately(480)},
        {"image block alone", {image(OnFound::Block), wait(50), end(), wait(10)}, to_end, approximately(60)},
    });
}

// Unsigned arithmetic would wrap max_ms - 5 + 10 round to 4, and 4'000'000'000 * 2^40 is also
// beyond 64 bits; both must stop at max_ms. The typing row fits in 64 bits but not in 32, so the
// delay has to be widened before it is multiplied.
TEST(EstimateDuration, SumsSaturateInsteadOfWrapping) {
    check({
        {"two long waits", {wait(max_ms - 5), wait(10)}, to_end, exact(max_ms)},
        {"a huge random part", {wait(max_ms, max_ms)}, 0, approximately(max_ms)},
        {"count times sum", {loop(4'000'000'000u), wait(std::uint64_t{1} << 40), end()}, to_end, exact(max_ms)},
        {"typing stays in 64 bits", {{Action::Text{std::string(1000, 'x'), 4'000'000'000u}}}, 0, exact(4'000'000'000'000u)},
    });
}

TEST(StatusBarEstimate, IsLiveWhileARunGoesOnOrWithNothingSelected) {
    const ActionList actions{wait(100), wait(200)};
    const DurationEstimate live{0, DurationKind::Live};
    // Row 0 is selected, so only the first wait counts.
    EXPECT_EQ(status_bar_estimate(actions, 0, false, false), exact(100));
    EXPECT_EQ(status_bar_estimate(actions, std::nullopt, false, false), live);
    // Either flag alone is enough to replace the figure, even with a row selected.
    EXPECT_EQ(status_bar_estimate(actions, 1, true, false), live);
    EXPECT_EQ(status_bar_estimate(actions, 1, false, true), live);
}

} // namespace
} // namespace pentilay
