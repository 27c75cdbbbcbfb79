#pragma once
// The check after each kill of the crash tests (state_crash_test.cpp, native and Windows).

#include "crash_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace pentilay::testing {

// The state file reads without a fall-back as a state that crash_state makes; its
// number joins `seen`.
inline ::testing::AssertionResult reads_back_a_saved_state(std::set<std::uint32_t>& seen) {
    const LoadedState loaded = load_state();
    if (loaded.fell_back) return ::testing::AssertionFailure() << "the state file fell back to the defaults";
    if (!is_crash_state(loaded.state))
        return ::testing::AssertionFailure() << "the state file holds no state that was saved";
    seen.insert(loaded.state.settings.repeat);
    return ::testing::AssertionSuccess();
}

} // namespace pentilay::testing
