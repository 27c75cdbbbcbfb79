/*
 * Converts hand-made input events into actions and compares the result with the list expected.
 * Short helpers build both sides: events carry a time in milliseconds after a fixed origin, while
 * actions carry holds, waits and offsets worked out from those times. The big table covers the
 * rules for clicks, keys, paths, relative motion and the tail cut off when a recording stops. A
 * second test pins the rounding and the range calculation on their own.
 */
#include "hook/recording.h"

#include "model/action_json.h"
#include "model/json_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

// Any fixed instant would do, since the results depend on the distance from it.
const Instant origin = Instant(std::chrono::seconds(1000));
Instant at(long long ms) { return origin + std::chrono::milliseconds(ms); }

InputEvent key_down(long long ms, std::uint16_t vk) { return {at(ms), InputKind::KeyDown, MouseButton::Left, vk, 0, 0}; }
InputEvent key_up(long long ms, std::uint16_t vk) { return {at(ms), InputKind::KeyUp, MouseButton::Left, vk, 0, 0}; }
InputEvent press(long long ms, std::int32_t x, std::int32_t y, MouseButton button = MouseButton::Left) {
    return {at(ms), InputKind::ButtonDown, button, 0, x, y};
}
InputEvent release(long long ms, std::int32_t x, std::int32_t y, MouseButton button = MouseButton::Left) {
    return {at(ms), InputKind::ButtonUp, button, 0, x, y};
}
InputEvent move(long long ms, std::int32_t x, std::int32_t y) {
    return {at(ms), InputKind::MouseMove, MouseButton::Left, 0, x, y};
}
InputEvent relative(long long ms, std::int32_t dx, std::int32_t dy) {
    return {at(ms), InputKind::RelativeMove, MouseButton::Left, 0, dx, dy};
}
// The notches travel in x. Fields that an event kind has no use for are filled with Left and 0 in
// these helpers.
InputEvent wheel(long long ms, std::int32_t notches) { return {at(ms), InputKind::Wheel, MouseButton::Left, 0, notches, 0}; }

Action click(ClickMode mode, std::int32_t x, std::int32_t y, std::uint32_t hold = 0,
             MouseButton button = MouseButton::Left) {
    return {Action::Click{button, mode, Point{x, y}, hold}};
}
Action key(std::uint16_t vk, KeyMode mode, std::uint32_t hold = 0) { return {Action::Key{{vk}, mode, hold}}; }
Action wait(std::uint64_t ms) { return {Action::Wait{ms, 0}}; }
// A point is x, y and the milliseconds since the path began, not since the recording began.
// Relative motion uses the same clock, with dx and dy in place of a position.
Action path(std::vector<PathPoint> points, std::vector<PathPoint> rel = {}) {
    return {Action::Path{std::move(points), std::move(rel)}};
}
Action scroll(std::int32_t notches) { return {Action::Scroll{notches}}; }

std::string as_json(const ActionList& actions) {
    std::string text;
    write_actions(actions, JsonLayout::Compact, 0, text);
    return text;
}

// A locked cursor: four moves on one spot, a pause, then six moves that span 50 px
// `shift` pixels to the right of it, with some relative motion among them.
std::vector<InputEvent> locked_cursor_events(std::int32_t shift) {
    // With a shift of 0 the later moves run from 505 to 555, right beside the spot at 500. With
    // 100 they run from 605 to 655, well away from it.
    const std::int32_t x = 505 + shift;
    return {move(0, 500, 500),       move(10, 501, 500),      move(20, 500, 501),       move(30, 500, 500),
            move(430, x, 500),       move(440, x + 50, 500),  relative(445, 30, 0),     move(450, x + 25, 500),
            move(460, x + 15, 500),  move(470, x + 5, 500),   move(480, x + 35, 500)};
}
// Both shifts give the same two paths, split by the 400 ms between 30 and 430. The relative motion
// at 445 falls 15 ms into the second path, and the caller says whether it is expected there.
ActionList locked_cursor_actions(std::int32_t shift, std::vector<PathPoint> rel) {
    const std::int32_t x = 505 + shift;
    return {path({{500, 500, 0}, {501, 500, 10}, {500, 501, 20}, {500, 500, 30}}), wait(400),
            path({{x, 500, 0}, {x + 50, 500, 10}, {x + 25, 500, 20}, {x + 15, 500, 30}, {x + 5, 500, 40},
                  {x + 35, 500, 50}},
                 std::move(rel))};
}

// A press and a release become one click if they use the same button, lie less than 300 ms apart
// and stay close together: (100, 100) to (102, 101) passes, 5 px does not. Moves in between that
// are mere jitter vanish with it. Relative motion of (2, 2) is tolerated as well, but (3, 2) turns
// the click into press, path and release, so that a drag under a locked cursor survives.
TEST(RecordingConversion, TurnsEventSequencesIntoActions) {
    struct Row {
        const char* name;
        // The order need not be by time: the last row gives the release at 30 before the press at
        // 0 and still gets a tap of 30 ms.
        std::vector<InputEvent> events;
        // Stopping from the window takes a click on it, which must not be played back later. So
        // the last click goes, with the moves around it, and so does the wait before them. With
        // Elsewhere the same click is kept.
        StopFrom end;
        // A wait runs from the end of one action to the start of the next. In the drag, the path
        // ends at 80 and the release comes at 100, hence wait(20). Time before the first event
        // counts too: a first key at 10 ms gives wait(10).
        ActionList actions;
    };
    // Gaps of up to 4 ms yield no wait but are carried on: 3 ms, then 4 ms more, come out as
    // wait(7), so the timing does not drift. A pause of 300 ms between moves starts a new path,
    // 299 does not. Relative motion is kept where the cursor hardly moved, as in a program that
    // locks it, and dropped where the cursor covered the distance itself, since replaying both
    // would move twice. Keys still held at the end, such as those of the stop shortcut, leave
    // neither a press nor a wait.
    const Row rows[] = {
        {"nothing recorded", {}, StopFrom::Elsewhere, {}},
        {"a click with jitter keeps the press position and the hold",
         {move(0, 100, 100), press(10, 100, 100), move(40, 103, 102), release(90, 102, 101)},
         StopFrom::Elsewhere,
         {path({{100, 100, 0}}), wait(10), click(ClickMode::Click, 100, 100, 80)}},
        {"a click held 299 ms is still a click", {press(0, 5, 5), release(299, 5, 5)}, StopFrom::Elsewhere,
         {click(ClickMode::Click, 5, 5, 299)}},
        {"a press and release 300 ms apart split",
         {press(0, 5, 5), release(300, 5, 5)},
         StopFrom::Elsewhere,
         {click(ClickMode::Press, 5, 5), wait(300), click(ClickMode::Release, 5, 5)}},
        {"a release 5 px away splits",
         {press(0, 5, 5), release(50, 10, 5)},
         StopFrom::Elsewhere,
         {click(ClickMode::Press, 5, 5), wait(50), click(ClickMode::Release, 10, 5)}},
        {"a release of another button splits",
         {press(0, 5, 5, MouseButton::Right), release(50, 5, 5)},
         StopFrom::Elsewhere,
         {click(ClickMode::Press, 5, 5, 0, MouseButton::Right), wait(50), click(ClickMode::Release, 5, 5)}},
        {"a click over a little relative motion", {press(0, 10, 10), relative(5, 2, 2), release(50, 10, 10)},
         StopFrom::Elsewhere, {click(ClickMode::Click, 10, 10, 50)}},
        {"more relative motion turns the click into press, path, release",
         {press(0, 10, 10), relative(5, 3, 2), release(50, 10, 10)},
         StopFrom::Elsewhere,
         {click(ClickMode::Press, 10, 10), wait(5), path({{10, 10, 0}}, {{3, 2, 0}}), wait(45),
          click(ClickMode::Release, 10, 10)}},
        {"a drag",
         {move(0, 0, 0), press(10, 0, 0), move(50, 20, 0), move(80, 40, 0), release(100, 40, 0)},
         StopFrom::Elsewhere,
         {path({{0, 0, 0}}), wait(10), click(ClickMode::Press, 0, 0), wait(40), path({{20, 0, 0}, {40, 0, 30}}),
          wait(20), click(ClickMode::Release, 40, 0)}},
        {"a double click is two clicks",
         {press(0, 7, 7), release(40, 7, 7), press(100, 7, 7), release(140, 7, 7)},
         StopFrom::Elsewhere,
         {click(ClickMode::Click, 7, 7, 40), wait(60), click(ClickMode::Click, 7, 7, 40)}},
        {"typing ab",
         {key_down(0, 65), key_up(30, 65), key_down(100, 66), key_up(120, 66)},
         StopFrom::Elsewhere,
         {key(65, KeyMode::Tap, 30), wait(70), key(66, KeyMode::Tap, 20)}},
        {"Shift held while typing a",
         {key_down(0, 160), key_down(50, 65), key_up(80, 65), key_up(120, 160)},
         StopFrom::Elsewhere,
         {key(160, KeyMode::Press), wait(50), key(65, KeyMode::Tap, 30), wait(40), key(160, KeyMode::Release)}},
        {"gaps of 4 ms or less add up until one more passes",
         {key_down(0, 65), key_up(3, 65), key_down(6, 66), key_up(9, 66), key_down(13, 67), key_up(14, 67)},
         StopFrom::Elsewhere,
         {key(65, KeyMode::Tap, 3), key(66, KeyMode::Tap, 3), wait(7), key(67, KeyMode::Tap, 1)}},
        {"moves 299 ms apart are one path", {move(0, 0, 0), move(299, 5, 0)}, StopFrom::Elsewhere,
         {path({{0, 0, 0}, {5, 0, 299}})}},
        {"moves with a 300 ms pause are two paths with a wait",
         {move(0, 0, 0), move(10, 5, 0), move(310, 10, 0), move(320, 15, 0)},
         StopFrom::Elsewhere,
         {path({{0, 0, 0}, {5, 0, 10}}), wait(300), path({{10, 0, 0}, {15, 0, 10}})}},
        {"wheel notches", {wheel(0, 2), wheel(10, -1)}, StopFrom::Elsewhere, {scroll(2), wait(10), scroll(-1)}},
        {"relative motion kept where the cursor stays within 2 px",
         {move(0, 100, 100), relative(5, 25, 0), move(10, 101, 100), relative(15, 25, 0)},
         StopFrom::Elsewhere,
         {path({{100, 100, 0}, {101, 100, 10}}, {{25, 0, 5}, {25, 0, 15}})}},
        {"relative motion dropped where the cursor moved as far",
         {move(0, 0, 0), relative(5, 100, 0), move(10, 100, 0), relative(15, 100, 0)},
         StopFrom::Elsewhere,
         {path({{0, 0, 0}, {100, 0, 10}})}},
        {"relative motion without cursor moves starts at the cursor",
         {relative(0, 5, 0), relative(10, 5, 0)},
         StopFrom::Elsewhere,
         {path({{0, 0, 0}}, {{5, 0, 0}, {5, 0, 10}})}},
        {"a locked cursor keeps relative motion near its spot", locked_cursor_events(0), StopFrom::Elsewhere,
         locked_cursor_actions(0, {{30, 0, 15}})},
        {"relative motion far from the locked spot is dropped", locked_cursor_events(100), StopFrom::Elsewhere,
         locked_cursor_actions(100, {})},
        {"stopped from the window: the click on the button and the moves before it go",
         {move(0, 0, 0), key_down(10, 65), key_up(20, 65), move(100, 300, 300), press(200, 300, 300),
          release(250, 300, 300), move(260, 310, 310)},
         StopFrom::Window,
         {path({{0, 0, 0}}), wait(10), key(65, KeyMode::Tap, 10)}},
        {"stopped elsewhere: the last click stays",
         {key_down(10, 65), key_up(20, 65), press(200, 300, 300), release(250, 300, 300)},
         StopFrom::Elsewhere,
         {wait(10), key(65, KeyMode::Tap, 10), wait(180), click(ClickMode::Click, 300, 300, 50)}},
        {"a stop shortcut's held Ctrl is not recorded",
         {key_down(0, 65), key_up(10, 65), key_down(100, 162), key_down(101, 16)},
         StopFrom::Elsewhere,
         {key(65, KeyMode::Tap, 10)}},
        {"events out of order are sorted by time",
         {key_up(30, 65), key_down(0, 65)},
         StopFrom::Elsewhere,
         {key(65, KeyMode::Tap, 30)}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ActionList actions = convert_recording(row.events, origin, row.end);
        // Comparing the text first makes a failure print both lists in readable form. The check
        // after it compares the actions themselves.
        EXPECT_EQ(as_json(actions), as_json(row.actions));
        EXPECT_TRUE(actions_equal(actions, row.actions));
    }
}

TEST(RecordingConversion, MillisecondsRoundToTheNearestAndNeverGoBack) {
    struct Row {
        Duration since_origin;
        std::uint64_t ms;
    };
    // Halves round up, so 499 us gives 0 and 500 us gives 1. An instant before the origin counts
    // as 0, because the result is unsigned and cannot go below it.
    const Row rows[] = {{-5ms, 0}, {0us, 0}, {499us, 0}, {500us, 1}, {1499us, 1}, {1500us, 2}, {10s, 10000}};
    for (const Row& row : rows) EXPECT_EQ(ms_since(origin, origin + row.since_origin), row.ms);
    // The end lies before the start here; a plain unsigned subtraction would wrap to a huge wait
    // instead of 0.
    EXPECT_EQ(ms_between(origin, at(20), at(10)), 0u);
    EXPECT_EQ(ms_between(origin, at(10), at(25)), 15u);
    EXPECT_EQ(value_range(std::vector<std::int32_t>{}), 0);
    // The largest minus the smallest value, 7 - (-3). An empty list has neither, and gives 0
    // above.
    EXPECT_EQ(value_range(std::vector<std::int32_t>{-3, 7, 2}), 10);
}

} // namespace
} // namespace pentilay
