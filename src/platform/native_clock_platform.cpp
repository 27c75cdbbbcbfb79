/*
 * Forwards time, sleep and yield to the standard library, on the same steady_clock that Instant is
 * defined with, and the seed to clock_random_seed.
 */
#include "platform/native_clock_platform.h"

#include "platform/random_seed.h"

#include <thread>

namespace pentilay {

Instant NativeClockPlatform::now() const { return std::chrono::steady_clock::now(); }

void NativeClockPlatform::sleep_for(Duration duration) { std::this_thread::sleep_for(duration); }

void NativeClockPlatform::yield() { std::this_thread::yield(); }

std::uint64_t NativeClockPlatform::random_seed() const { return clock_random_seed(); }

} // namespace pentilay
