#pragma once
// The state of a program past its first start: the defaults, with the language chosen
// and the terms of use accepted, so that no first-start screen is due and the window's
// own keys work.

#include "model/state.h"

namespace pentilay::testing {

inline State ready_state() {
    State state;
    state.settings.language_asked = true;
    state.settings.terms_accepted = 2;
    return state;
}

} // namespace pentilay::testing
