/*
 * Reads the platform's clock in a tight loop, then uses it to time a sleep.
 */
#include "win/win32_platform.h"

#include <gtest/gtest.h>

namespace pentilay {
namespace {

using namespace std::chrono_literals;

TEST(Win32Platform, ClockIsMonotonicAndSleepTakesAtLeastItsTime) {
    Win32Platform platform;
    Instant previous = platform.now();
    for (int i = 0; i < 1000; ++i) {
        const Instant next = platform.now();
        // Equal readings pass: two calls can fall within one clock tick.
        ASSERT_GE(next, previous);
        previous = next;
    }
    const Instant before = platform.now();
    platform.sleep_for(20ms);
    // Inside the measured span, so it can only lengthen it; no upper limit is checked.
    platform.yield();
    EXPECT_GE(platform.now() - before, 19ms); // the counter and the sleep may round apart
}

} // namespace
} // namespace pentilay
