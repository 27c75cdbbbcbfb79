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

} // namespace
} // namespace pentilay::testing
