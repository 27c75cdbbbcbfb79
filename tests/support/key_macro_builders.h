#pragma once
// Short ways to write the key macros and the distinct action lists that the key-macro
// tests compare.

#include "model/key_macros.h"
#include "support/action_builders.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace pentilay::testing {

// `count` waits of first_ms, first_ms + 1, …: lists told apart by their content.
inline ActionList waits(std::size_t count, std::uint64_t first_ms) {
    ActionList actions;
    for (std::size_t i = 0; i < count; ++i) actions.push_back(wait(first_ms + i));
    return actions;
}

inline KeyMacro key_macro(KeyList keys, std::vector<NamedMacro> macros) {
    KeyMacro made;
    made.keys = std::move(keys);
    made.macros = std::move(macros);
    return made;
}

} // namespace pentilay::testing
