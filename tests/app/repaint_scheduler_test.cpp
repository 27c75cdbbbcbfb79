/*
 * Checks that the scheduler reports the earliest repaint asked for and calls its waker only when
 * that moment moves forward. Time comes from the fake platform and moves only through advance, so
 * the expected waits are exact and no test sleeps. begin_frame uses up a request that is due and
 * leaves a later one standing. A frame therefore calls it first and asks for its successor
 * afterwards.
 */
#include "app/repaint_scheduler.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace pentilay {
namespace {

using namespace std::chrono_literals;
using testing::FakePlatform;

class RepaintSchedulerTest : public ::testing::Test {
protected:
    // Must stay above the scheduler: members are built in the order they are declared, and the
    // scheduler is constructed from the clock.
    FakePlatform clock;
    RepaintScheduler scheduler{clock};
};

TEST_F(RepaintSchedulerTest, IdleWindowRequestsNoFrame) {
    EXPECT_EQ(scheduler.time_until_frame(), std::nullopt);
    EXPECT_FALSE(scheduler.frame_due());
    clock.advance(10s);
    EXPECT_FALSE(scheduler.frame_due());
}

TEST_F(RepaintSchedulerTest, RequestNowIsDueAtOnceAndSatisfiedByOneFrame) {
    scheduler.request_repaint();
    EXPECT_EQ(scheduler.time_until_frame(), Duration::zero());
    scheduler.begin_frame();
    EXPECT_EQ(scheduler.time_until_frame(), std::nullopt);
}

TEST_F(RepaintSchedulerTest, EarliestOfSeveralDelaysWins) {
    struct Row {
        std::vector<Duration> delays;
        Duration expected;
    };
    const Row rows[] = {
        {{200ms, 30ms}, 30ms},
        {{30ms, 200ms}, 30ms},
        {{1600ms, 200ms, 80ms}, 80ms},
        {{80ms, 0ms, 200ms}, 0ms},
        {{-5ms}, 0ms}, // a negative delay is "now"
    };
    for (const Row& row : rows) {
        // A new scheduler for each row, or an earlier row's shorter delay would still be pending
        // and win.
        RepaintScheduler fresh(clock);
        for (Duration delay : row.delays) fresh.request_repaint_after(delay);
        EXPECT_EQ(fresh.time_until_frame(), row.expected) << "first delay " << row.delays.front().count();
    }
}

TEST_F(RepaintSchedulerTest, DelayedRequestComesDueWhenItsTimeRunsOut) {
    scheduler.request_repaint_after(200ms);
    clock.advance(199ms);
    EXPECT_FALSE(scheduler.frame_due());
    EXPECT_EQ(scheduler.time_until_frame(), 1ms);
    clock.advance(1ms);
    EXPECT_TRUE(scheduler.frame_due());
}

TEST_F(RepaintSchedulerTest, EarlierFrameKeepsALaterRequestPending) {
    // Input draws a frame at 50 ms; the request for 200 ms must survive it.
    scheduler.request_repaint_after(200ms);
    clock.advance(50ms);
    scheduler.begin_frame();
    EXPECT_EQ(scheduler.time_until_frame(), 150ms);
}

TEST_F(RepaintSchedulerTest, RequestMadeDuringAFrameIsKeptForTheNext) {
    scheduler.request_repaint();
    scheduler.begin_frame();
    scheduler.request_repaint_after(200ms); // the frame asks for its successor
    EXPECT_EQ(scheduler.time_until_frame(), 200ms);
}

TEST_F(RepaintSchedulerTest, WakesOnlyWhenTheNextFrameMovesEarlier) {
    int wakes = 0;
    scheduler.set_waker([&] { ++wakes; });
    scheduler.request_repaint_after(200ms);
    // With nothing pending, any request counts as earlier, so the first one wakes.
    EXPECT_EQ(wakes, 1);
    scheduler.request_repaint_after(500ms); // later: the sleeper wakes in time anyway
    scheduler.request_repaint_after(200ms); // same moment
    EXPECT_EQ(wakes, 1);
    scheduler.request_repaint(); // earlier
    EXPECT_EQ(wakes, 2);
}

TEST_F(RepaintSchedulerTest, WakerRunsWithoutTheLockHeld) {
    // A waker that reads the scheduler would deadlock if it ran under the lock.
    std::optional<Duration> seen;
    scheduler.set_waker([&] { seen = scheduler.time_until_frame(); });
    scheduler.request_repaint_after(30ms);
    EXPECT_EQ(seen, 30ms);
}

TEST_F(RepaintSchedulerTest, RequestsFromManyThreadsKeepTheEarliest) {
    std::atomic<int> wakes{0};
    // The waker runs on whichever thread made the request, possibly on several at once, so the
    // counter has to be atomic.
    scheduler.set_waker([&] { ++wakes; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&, t] {
            // The delays run from 10 to 99 ms, and 1000 steps take each thread through the whole
            // cycle of 90, so each asks for 10 ms at some point. The clock stands still meanwhile,
            // which makes the expected result exactly 10 ms.
            for (int i = 0; i < 1000; ++i) scheduler.request_repaint_after(std::chrono::milliseconds(10 + (i + t) % 90));
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(scheduler.time_until_frame(), 10ms);
    // How often the earliest moment improves depends on how the threads interleave; only the first
    // wake is certain.
    EXPECT_GE(wakes.load(), 1);
}

} // namespace
} // namespace pentilay
