/*
 * Checks the waiting, scaling and random helpers against a fake platform whose clock moves only
 * when a test or a simulated sleep or yield moves it, so results are exact and no real time
 * passes. Waits run on two inputs the fixture shares with them, the platform's clock and an atomic
 * stop flag. A test that needs a stop in mid-wait schedules it on the fake before calling, since
 * the call blocks until it returns. The random tests set the seed where an exact value is expected
 * and otherwise check bounds over many draws.
 */
#include "player/precise_timing.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;

// Plays two parts: the result that oversized quotients saturate to, and the longest wait that can
// be asked for.
constexpr std::uint64_t u64_max = std::numeric_limits<std::uint64_t>::max();

class PreciseTiming : public ::testing::Test {
protected:
    void SetUp() override {
        platform.reset();
        stop = false;
    }
    FakePlatform platform;
    std::atomic<bool> stop{false};
};

TEST(ScaledDuration, DividesInFloatAndCutsToWholeMilliseconds) {
    struct Row {
        float speed;
        std::uint64_t ms;
        std::uint64_t scaled;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each row is speed, input and expected result, where the result is input divided by speed. 15
    // ms at speed 2 is 7.5 and is cut to 7, not rounded to 8. In the last row 2^62 / 0.5 is 2^63,
    // which a float holds exactly and which still lies below the saturation point.
    const Row rows[] = {
        {1.0f, 1000, 1000},
        {3.0f, 1000, 333},
        {0.1f, 1000, 10000}, // 9999.99985 in double: the float quotient is what counts
        {2.0f, 15, 7},
        {0.5f, 250, 500},
        {1.0f, 0, 0},
        {-1.0f, 1000, 0},     // a negative quotient is 0
        {nan, 1000, 0},
        {0.0f, 0, 0},         // 0 / 0 is not a number
        {0.0f, 1000, u64_max}, // an infinite quotient saturates
        {-0.0f, 1000, 0},     // minus infinity
        {inf, 1000, 0},
        {1e-30f, 1000, u64_max}, // far beyond 64 bits: saturates, does not wrap
        {1.0f, u64_max, u64_max}, // 2^64 in float
        {0.5f, std::uint64_t{1} << 62, std::uint64_t{1} << 63},
    };
    for (const Row& row : rows) EXPECT_EQ(scaled_duration(row.speed, row.ms), row.scaled) << row.speed << " " << row.ms;
}

TEST_F(PreciseTiming, SleepUntilSleepsCoarselyThenYieldsToTheDeadline) {
    const Instant start = platform.now();
    EXPECT_EQ(sleep_until(platform, stop, start + 25ms), WaitOutcome::Reached);
    // 10 ms steps while more than 12 ms remain, then up to 2 ms short, then yields.
    EXPECT_GE(platform.now(), start + 25ms);
    // Yielding moves the clock in whole steps, so the wait may overshoot, but by less than one
    // step.
    EXPECT_LT(platform.now(), start + 25ms + FakePlatform::yield_step);
    // The time left goes 25, 15, 5, 2 ms: the third sleep is 5 - 2 = 3 ms.
    EXPECT_EQ(platform.sleeps(), 3);                                // 10, 10, 3 ms
    EXPECT_EQ(platform.yields(), 2ms / FakePlatform::yield_step);   // the last 2 ms
}

TEST_F(PreciseTiming, ShortWaitsOnlyYield) {
    const Instant start = platform.now();
    EXPECT_EQ(sleep_until(platform, stop, start + 2500us), WaitOutcome::Reached);
    EXPECT_EQ(platform.sleeps(), 0);
    // Landing exactly on the deadline needs a yield step that divides 2500 us evenly, so a change
    // to the fake's step can break this line.
    EXPECT_EQ(platform.now(), start + 2500us);
}

TEST_F(PreciseTiming, PastDeadlineIsReachedAtOnceUnlessAStopIsRequested) {
    const Instant start = platform.now();
    EXPECT_EQ(sleep_until(platform, stop, start - 1s), WaitOutcome::Reached);
    EXPECT_EQ(sleep_until(platform, stop, start), WaitOutcome::Reached);
    EXPECT_EQ(platform.now(), start);
    stop = true;
    // The stop flag outranks the deadline: the same past deadline gave Reached above, while the
    // flag was clear.
    EXPECT_EQ(sleep_until(platform, stop, start - 1s), WaitOutcome::Stopped);
    EXPECT_EQ(sleep_ms(platform, stop, 0), WaitOutcome::Stopped);
    EXPECT_EQ(platform.now(), start);
}

TEST_F(PreciseTiming, StopRequestEndsALongWaitWithinOneSleepStep) {
    const Instant start = platform.now();
    // The odd offset puts the stop inside a sleep rather than on its edge. With 10 ms steps it
    // falls between 1230 and 1240 ms, so it is noticed about 5.4 ms late.
    const Instant stop_at = start + 1234ms + 567us;
    platform.at(stop_at, [this] { stop = true; });
    EXPECT_EQ(sleep_until(platform, stop, start + 1h), WaitOutcome::Stopped);
    EXPECT_GE(platform.now(), stop_at);
    EXPECT_LE(platform.now() - stop_at, 10ms);
}

TEST_F(PreciseTiming, SleepMsOfAnEndlessTimeWaitsForTheStop) {
    // A wait of the largest 64-bit count of milliseconds must not wrap into the past.
    platform.at(platform.now() + 5s, [this] { stop = true; });
    EXPECT_EQ(sleep_ms(platform, stop, u64_max), WaitOutcome::Stopped);
    // The sum saturates at the last representable instant, which is why the wait above ended by
    // the stop and not at once.
    EXPECT_EQ(deadline_after(platform.now(), u64_max), Instant::max());
    EXPECT_EQ(deadline_after(platform.now(), 1500), platform.now() + 1500ms);
}

TEST_F(PreciseTiming, SleepMsWaitsFromNow) {
    // Moves the clock off its starting value, so a wait measured from there instead of from the
    // call would end 3 ms early.
    platform.advance(3ms);
    const Instant start = platform.now();
    EXPECT_EQ(sleep_ms(platform, stop, 40), WaitOutcome::Reached);
    EXPECT_LT(platform.now() - (start + 40ms), FakePlatform::yield_step);
}

TEST_F(PreciseTiming, WaitShouldContinueUntilTheDeadlineOrAStop) {
    const Instant deadline = platform.now() + 10ms;
    EXPECT_TRUE(wait_should_continue(platform, stop, std::nullopt));
    EXPECT_TRUE(wait_should_continue(platform, stop, deadline));
    platform.advance(10ms);
    // The clock now equals the deadline, and that already counts as reached.
    EXPECT_FALSE(wait_should_continue(platform, stop, deadline));
    EXPECT_TRUE(wait_should_continue(platform, stop, std::nullopt));
    stop = true;
    EXPECT_FALSE(wait_should_continue(platform, stop, std::nullopt));
}

TEST_F(PreciseTiming, TimerResolutionIsHeldForTheLifeOfTheHolder) {
    {
        // The inner block ends the holder's life before the count is read again; its destructor
        // gives the period back.
        TimerResolution resolution(platform);
        EXPECT_TRUE(resolution.in_force());
        EXPECT_EQ(platform.timer_periods_in_force(), 1);
    }
    EXPECT_EQ(platform.timer_periods_in_force(), 0);
}

TEST_F(PreciseTiming, RandomUptoIsOneXorshiftStepOfAFreshSeed) {
    EXPECT_EQ(random_upto(platform, 0), 0u);
    platform.set_random_seed(1);
    // 1 -> 1 ^ (1 << 13) = 0x2001 -> ^ (0x2001 >> 7) = 0x2041 -> ^ (0x2041 << 17).
    const std::uint64_t step = 0x2041 ^ (std::uint64_t{0x2041} << 17);
    // With the largest bound the raw step comes back unreduced, as bound + 1 would wrap to 0 and
    // could not be a divisor.
    EXPECT_EQ(random_upto(platform, u64_max), step);
    // Seeded again so that both calls start from the same state and share one expected step.
    platform.set_random_seed(1);
    // The bound is inclusive, hence 1001: the step is 1082269761, which leaves 573, where a
    // divisor of 1000 would leave 761.
    EXPECT_EQ(random_upto(platform, 1000), step % 1001);
}

TEST_F(PreciseTiming, RandomValuesStayInTheirBounds) {
    bool saw_low = false;
    bool saw_high = false;
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t upto = random_upto(platform, 1000);
        ASSERT_LE(upto, 1000u);
        // A negative amplitude counts by its size, so -5 gives the range -5 to 5.
        const std::int64_t jitter = random_jitter(platform, -5);
        ASSERT_GE(jitter, -5);
        ASSERT_LE(jitter, 5);
        saw_low = saw_low || jitter == -5;
        saw_high = saw_high || jitter == 5;
    }
    EXPECT_TRUE(saw_low && saw_high); // both ends are reachable
    EXPECT_EQ(random_jitter(platform, 0), 0);
    // The size of the smallest 32-bit value is 2^31, which does not fit in 32 bits, so the range
    // has to be worked out in 64.
    const std::int64_t widest = random_jitter(platform, std::numeric_limits<std::int32_t>::min());
    EXPECT_GE(widest, -(std::int64_t{1} << 31));
    EXPECT_LE(widest, std::int64_t{1} << 31);
}

} // namespace
} // namespace pentilay
