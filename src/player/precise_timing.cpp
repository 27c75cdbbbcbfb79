/*
 * Turns millisecond durations into deadlines and waits for them in short steps that watch the stop
 * flag; also scales durations by speed and draws random numbers. `sleep_ms` goes through
 * `deadline_after` to `sleep_until`. Values too large for their type saturate, so a huge wait
 * lasts until a stop.
 */
#include "player/precise_timing.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pentilay {

using namespace std::chrono_literals;

namespace {

// Sleep while more than this remains; yield the rest.
constexpr Duration yield_window = 2500us;
// A sleep ends this far before the deadline, which the yields then close.
constexpr Duration sleep_margin = 2ms;
// The longest single sleep, so a stop request is seen this soon.
constexpr Duration longest_sleep = 10ms;

} // namespace

WaitOutcome sleep_until(Platform& platform, const std::atomic<bool>& stop_requested, Instant deadline) {
    for (;;) {
        if (stop_requested.load()) return WaitOutcome::Stopped;
        const Instant now = platform.now();
        if (now >= deadline) return WaitOutcome::Reached;
        const Duration remaining = deadline - now;
        // With 30 ms left it sleeps 10, 10 and 8 ms, then yields through the last 2. The window
        // must stay wider than the margin, or the sleep could come out zero or negative.
        if (remaining > yield_window) platform.sleep_for(std::min(remaining - sleep_margin, longest_sleep));
        else platform.yield();
    }
}

Instant deadline_after(Instant now, std::uint64_t ms) {
    const auto room = std::chrono::duration_cast<std::chrono::milliseconds>(Instant::max() - now).count();
    // Comparing against the room left before adding is what prevents overflow; it also makes the
    // cast to a signed count below fit.
    if (room < 0 || ms >= static_cast<std::uint64_t>(room)) return Instant::max();
    return now + std::chrono::milliseconds(static_cast<std::int64_t>(ms));
}

WaitOutcome sleep_ms(Platform& platform, const std::atomic<bool>& stop_requested, std::uint64_t ms) {
    return sleep_until(platform, stop_requested, deadline_after(platform.now(), ms));
}

bool wait_should_continue(const Platform& platform, const std::atomic<bool>& stop_requested,
                          std::optional<Instant> deadline) {
    if (stop_requested.load()) return false;
    if (!deadline) return true;
    return platform.now() < *deadline;
}

TimerResolution::TimerResolution(Platform& platform)
    : platform_(platform), in_force_(platform.begin_timer_period(period)) {}

TimerResolution::~TimerResolution() {
    // Only a period that was granted is given back, with the same value, so begin and end calls
    // stay paired.
    if (in_force_) platform_.end_timer_period(period);
}

std::uint64_t scaled_duration(float speed, std::uint64_t ms) {
    const float quotient = static_cast<float>(ms) / speed;
    if (std::isnan(quotient) || quotient <= 0.0f) return 0;
    // 2^64 is exact in float; every float below it converts without overflow.
    constexpr float beyond_range = 18446744073709551616.0f;
    if (quotient >= beyond_range) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(quotient);
}

std::uint64_t random_upto(const Platform& platform, std::uint64_t n) {
    if (n == 0) return 0;
    std::uint64_t s = platform.random_seed();
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // Here n + 1 would wrap to 0 and the remainder would divide by zero.
    if (n == std::numeric_limits<std::uint64_t>::max()) return s;
    return s % (n + 1);
}

std::int64_t random_jitter(const Platform& platform, std::int32_t a) {
    const std::int64_t spread = std::abs(std::int64_t{a});
    // For a = -5 the spread is 5: a draw from 0 to 10, less 5, gives -5 to 5.
    return static_cast<std::int64_t>(random_upto(platform, static_cast<std::uint64_t>(2 * spread))) - spread;
}

} // namespace pentilay
