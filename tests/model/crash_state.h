#pragma once
// The states that the crash tests' saver writes in a tight loop: each one is a function
// of its number, which it carries as its number of rounds, so that a state read back
// after a kill can be checked against the one that was saved with that number.

#include "model/state.h"

#include <cstdint>
#include <string>

namespace pentilay::testing {

inline State crash_state(std::uint32_t number) {
    State state;
    state.settings.repeat = number;
    state.settings.add_recent("C:\\Macros\\" + std::to_string(number) + ".ptl");
    // Sizes that change from one save to the next, some large enough that a kill can
    // land in the middle of writing.
    for (std::uint32_t i = 0; i < number % 40 + 1; ++i) state.actions.push_back(Action{Action::Wait{number, i}});
    state.actions.push_back(Action{Action::Comment{std::string(1000 + (number % 13) * 4000, 'x')}});
    state.file = std::filesystem::path("C:\\Macros\\" + std::to_string(number) + ".ptl");
    add_to_key_macro(state.key_macros.list, KeyList{static_cast<VirtualKey>(65 + number % 10)}, "Macro 1",
                     {Action{Action::Text{std::to_string(number), 0}}});
    return state;
}

// Whether `state` is exactly one that crash_state makes.
inline bool is_crash_state(const State& state) { return state == crash_state(state.settings.repeat); }

} // namespace pentilay::testing
