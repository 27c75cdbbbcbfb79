/*
 * Pins the arithmetic that turns raw mouse and key input into recorded events. A packet of
 * relative motion takes the times of recent cursor moves, falls back to an earlier or the current
 * instant when there are none, and is then split so that its parts add up again. The queue of move
 * times and the last instant used carry over from one packet to the next.
 */
#include "hook/capture_rules.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

const Instant now = Instant(std::chrono::seconds(5000));

TEST(CaptureRules, WheelDeltasBecomeNotchesAndSharesAddUp) {
    struct Row {
        std::int16_t delta;
        std::int32_t notches;
    };
    // 120 units make a notch and the rest is cut off: 359 gives 2, and -32768 / 120 gives -273. A
    // delta short of one notch still counts as one in its direction, so 30 gives 1 and -45 gives
    // -1.
    const Row rows[] = {{240, 2}, {-120, -1}, {30, 1}, {-45, -1}, {0, 0}, {359, 2}, {-32768, -273}};
    for (const Row& row : rows) EXPECT_EQ(wheel_notches(row.delta), row.notches) << row.delta;

    EXPECT_EQ(split_share(0, 2, 5), 2);
    EXPECT_EQ(split_share(1, 2, 5), 3);
    for (const std::int32_t total : {7, -7, 0, 2147483647, -2147483647 - 1}) {
        std::int64_t sum = 0;
        for (std::size_t k = 0; k < 3; ++k) sum += split_share(k, 3, total);
        EXPECT_EQ(sum, total);
    }
}

void motion_instants(std::deque<Instant>& move_times, std::optional<Instant>& last_relative, Instant at,
                     std::vector<Instant>& out) {
    take_recent_moves(move_times, at, out);
    // Must run second: it looks at the list just filled and supplies an instant if that is empty.
    settle_motion_instants(last_relative, at, out);
}

TEST(CaptureRules, RawMotionIsSpreadOverTheRecentCursorMovesOrTheLastInstant) {
    std::deque<Instant> move_times{now - 1500ms, now - 20ms, now - 10ms};
    std::optional<Instant> last_relative;
    std::vector<Instant> instants;
    motion_instants(move_times, last_relative, now, instants);
    EXPECT_EQ(instants, (std::vector<Instant>{now - 20ms, now - 10ms})) << "the old move is dropped";
    EXPECT_TRUE(move_times.empty());
    EXPECT_EQ(last_relative, now - 10ms);

    std::vector<InputEvent> events;
    for (std::size_t k = 0; k < instants.size(); ++k) {
        append_relative_motion(events, instants[k], split_share(k, instants.size(), 5), 0);
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].x, 2);
    EXPECT_EQ(events[1].x, 3);

    // A second packet with no cursor move in between lands on the same instant: merged.
    motion_instants(move_times, last_relative, now + 500us, instants);
    // The queue is empty by now, so the remembered instant serves again and 3 + 4 makes 7.
    EXPECT_EQ(instants, (std::vector<Instant>{now - 10ms}));
    append_relative_motion(events, instants[0], 4, -1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].x, 7);
    EXPECT_EQ(events[1].y, -1);

    // A second later the previous instant is too old: now.
    motion_instants(move_times, last_relative, now + 2s, instants);
    EXPECT_EQ(instants, (std::vector<Instant>{now + 2s}));
    append_relative_motion(events, instants[0], 1, 1);
    EXPECT_EQ(events.size(), 3u);
}

TEST(CaptureRules, KeyCaptureOfCtrlAndKEndsWhenBothAreUp) {
    std::vector<VirtualKey> held;
    std::vector<VirtualKey> seen;
    capture_press(held, seen, vk::left_ctrl);
    capture_press(held, seen, 75);
    capture_press(held, seen, 75); // auto-repeat
    EXPECT_FALSE(capture_release(held, seen, 75));
    EXPECT_FALSE(capture_release(held, seen, 65)) << "a key never pressed during the capture";
    EXPECT_TRUE(capture_release(held, seen, vk::left_ctrl));
    EXPECT_EQ(seen, (std::vector<VirtualKey>{vk::left_ctrl, 75}));
}

} // namespace
} // namespace pentilay
