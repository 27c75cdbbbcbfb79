#pragma once
// The check after each kill of the crash tests (state_crash_test.cpp, native and Windows).

#include "crash_state.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace pentilay::testing {

// The state file reads without a fall-back as a state that crash_state made from a
// number of at least `first`: the killed saver, which started at `first` and had
// reported its first completed save, left one of its own states and not an older one.
inline ::testing::AssertionResult reads_back_a_state_saved_since(std::uint32_t first) {
    const LoadedState loaded = load_state();
    if (loaded.fell_back) return ::testing::AssertionFailure() << "the state file fell back to the defaults";
    if (!is_crash_state(loaded.state))
        return ::testing::AssertionFailure() << "the state file holds no state that was saved";
    const std::uint32_t number = loaded.state.settings.repeat;
    if (number < first)
        return ::testing::AssertionFailure() << "the state file holds state " << number << ", older than " << first;
    return ::testing::AssertionSuccess();
}

} // namespace pentilay::testing
