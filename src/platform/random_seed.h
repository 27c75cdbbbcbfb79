#pragma once
// The seed of one random draw, built anew on every call from two clocks: no state is
// kept between draws, so any thread may draw at any time.

#include <cstdint>

namespace pentilay {

// The wall clock's nanoseconds since 1 January 1970 (1 when the clock reads an
// earlier time), exclusive-or the nanoseconds that pass between taking a monotonic
// instant and asking it for its elapsed time.
std::uint64_t clock_random_seed();

} // namespace pentilay
