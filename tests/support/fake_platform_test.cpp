/*
 * Checks the promises that timing tests build on: time moves by exact amounts, scheduled actions
 * run once at their instant, and `reset` leaves nothing behind. Each test makes its own fake and
 * measures from its current instant, so no state passes between tests. All waiting is virtual, so
 * even the sleeps of whole seconds return at once.
 */
#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace pentilay::testing {
namespace {

using namespace std::chrono_literals;

TEST(FakePlatform, SleepAndYieldMoveTheVirtualClockOnly) {
    FakePlatform platform;
    const Instant start = platform.now();

    platform.sleep_for(250ms);
    EXPECT_EQ(platform.now() - start, 250ms);
    platform.yield();
    EXPECT_EQ(platform.now() - start, 250ms + FakePlatform::yield_step);
    platform.advance(-5ms); // never backwards
    EXPECT_EQ(platform.now() - start, 250ms + FakePlatform::yield_step);
    EXPECT_EQ(platform.sleeps(), 1);
    EXPECT_EQ(platform.yields(), 1);
}

TEST(FakePlatform, YieldingTowardsADeadlineReachesIt) {
    // A precise wait sleeps coarsely and then yields until the deadline: with the
    // fake it must end, and end exactly one step past the deadline at most.
    FakePlatform platform;
    // The deadline is 1010 us away and a yield moves 50 us, so the loop ends after 21 yields at
    // 1050 us, 40 us late. The extra 10 us keep the deadline off a multiple of the step.
    const Instant deadline = platform.now() + 1ms + 10us;
    while (platform.now() < deadline) platform.yield();
    EXPECT_LT(platform.now() - deadline, FakePlatform::yield_step);
}

TEST(FakePlatform, ResetStartsOver) {
    FakePlatform platform;
    const Instant start = platform.now();
    platform.sleep_for(1s);
    platform.reset();
    EXPECT_EQ(platform.now(), start);
    EXPECT_EQ(platform.sleeps(), 0);
}

TEST(FakePlatform, ActionsRunWhenTheClockReachesTheirInstant) {
    FakePlatform platform;
    const Instant start = platform.now();
    int ran = 0;
    platform.at(start + 10ms, [&] { ++ran; });
    platform.at(start - 1ms, [&] { ran += 10; }); // already due: runs at once
    EXPECT_EQ(ran, 10);
    platform.sleep_for(9ms);
    EXPECT_EQ(ran, 10);
    // The clock goes from 9 ms to 9.05 ms here and to 10.05 ms with the next sleep, so the action
    // runs although no step lands exactly on 10 ms.
    platform.yield();
    platform.sleep_for(1ms);
    EXPECT_EQ(ran, 11);
    platform.sleep_for(1s);
    EXPECT_EQ(ran, 11); // once only
}

TEST(FakePlatform, ResetForgetsInputKeysLayoutAndPendingActions) {
    FakePlatform platform;
    const InputRecord record{InputRecord::Type::Keyboard, 0, 0, 0, 65, 0x1E, 0, own_input_marker};
    platform.send_inputs({&record, 1});
    platform.set_cursor_pos({5, 6});
    platform.set_layout_char(0xDE, 0xE4);
    platform.limit_sends(0);
    bool ran = false;
    platform.at(platform.now() + 1s, [&] { ran = true; });
    EXPECT_TRUE(platform.is_key_down(65));
    platform.reset();
    EXPECT_TRUE(platform.tape().empty());
    EXPECT_FALSE(platform.is_key_down(65));
    EXPECT_EQ(platform.cursor_pos(), (ScreenPoint{0, 0}));
    EXPECT_EQ(platform.map_virtual_key(0xDE, KeyMapping::VkToChar), static_cast<std::uint32_t>('\''));
    // Accepting the record shows that the limit of 0 set above is gone.
    EXPECT_EQ(platform.send_inputs({&record, 1}), 1u);
    // Passes the instant of the action scheduled before the reset, which would run now if it were
    // still pending.
    platform.sleep_for(2s);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace pentilay::testing
