#pragma once
// Whether the on-screen keyboards show their numeric keypad: one pair of process-wide
// flags that both keyboards (the Key form's and the key-macros window's) share.
//
// The frame keeps them in step with the settings' three-valued `numpad` at its end
// (settings_sync.h): a keyboard's keypad toggle flips `numpad_shown` and sets
// `numpad_toggled`, and the frame then stores the user's choice in the settings.
// UI thread only; atomic because they are process-wide.

#include <atomic>

namespace pentilay {

inline std::atomic<bool> numpad_shown{false};
inline std::atomic<bool> numpad_toggled{false};

} // namespace pentilay
