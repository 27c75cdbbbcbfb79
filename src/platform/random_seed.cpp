/*
 * Mixes the wall clock with the duration of one monotonic reading, so that two calls within the
 * same wall-clock tick can still differ.
 */
#include "platform/random_seed.h"

#include <chrono>

namespace pentilay {

std::uint64_t clock_random_seed() {
    using std::chrono::duration_cast;
    using std::chrono::nanoseconds;
    const auto since_epoch = duration_cast<nanoseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A wall clock at or before the epoch counts as 1.
    const std::uint64_t wall = since_epoch > 0 ? static_cast<std::uint64_t>(since_epoch) : 1;
    const auto taken = std::chrono::steady_clock::now();
    const auto elapsed = duration_cast<nanoseconds>(std::chrono::steady_clock::now() - taken).count();
    return wall ^ static_cast<std::uint64_t>(elapsed);
}

} // namespace pentilay
