#pragma once
// The player's clock work: waits that keep to the millisecond and end as soon as a
// stop is requested, the timer resolution of a run, durations scaled by the speed,
// and the random numbers of random speed, random waits and random click spots.
//
// Everything runs on the calling thread (the player's, or the controller's) and
// shares nothing but the stop flag it reads.

#include "platform/platform.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace pentilay {

enum class WaitOutcome : std::uint8_t { Reached, Stopped };

// Waits for `deadline`: sleeps in steps of at most 10 ms while more than 2.5 ms
// remain (stopping 2 ms short), then yields the processor until the deadline. Checks
// `stop_requested` before each step, so a stop ends the wait within one step. A
// deadline that has passed is reached at once, unless a stop is requested already.
WaitOutcome sleep_until(Platform& platform, const std::atomic<bool>& stop_requested, Instant deadline);
// `sleep_until` now plus `ms` (a deadline beyond the clock's range waits for a stop).
WaitOutcome sleep_ms(Platform& platform, const std::atomic<bool>& stop_requested, std::uint64_t ms);
// False once a stop is requested; else true without a deadline, or while now is
// before it. For waits that poll something between pauses.
bool wait_should_continue(const Platform& platform, const std::atomic<bool>& stop_requested,
                          std::optional<Instant> deadline);

// `now + ms`, or the clock's last instant when that lies beyond it.
Instant deadline_after(Instant now, std::uint64_t ms);

// Holds the system timer at 1 ms ticks for the life of a run, so that a sleep of a
// few milliseconds lasts about that long; gives the period back if it got it.
class TimerResolution {
public:
    explicit TimerResolution(Platform& platform);
    ~TimerResolution();
    TimerResolution(const TimerResolution&) = delete;
    TimerResolution& operator=(const TimerResolution&) = delete;

    bool in_force() const { return in_force_; }

private:
    static constexpr std::chrono::milliseconds period{1};
    Platform& platform_;
    bool in_force_;
};

// `ms` divided by `speed` in 32-bit float (as the speed is stored), cut to whole
// milliseconds: 1000 ms at speed 0.1 is 10000. A negative or not-a-number quotient
// is 0; one beyond the 64-bit range (a speed of 0, say) is the largest value.
std::uint64_t scaled_duration(float speed, std::uint64_t ms);

// A random integer from 0 to n inclusive (0 when n is 0), from a fresh seed of the
// platform through one xorshift step; no state is kept between calls.
std::uint64_t random_upto(const Platform& platform, std::uint64_t n);
// A random integer from -|a| to +|a| inclusive. 64-bit, so that |INT32_MIN| fits.
std::int64_t random_jitter(const Platform& platform, std::int32_t a);

} // namespace pentilay
