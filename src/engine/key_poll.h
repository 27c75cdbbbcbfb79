#pragma once
// The filters the window applies when it polls the physical key state (key capture,
// the key-edit mode, the keypad check): the keyboard hook may swallow keys before the
// GUI toolkit sees them, so these ask the system's key state through the seam.

#include "keys/key_codes.h"
#include "platform/platform.h"

namespace pentilay {

enum class AltGr : bool { Up, Down };

// Down and worth recording: never the generic Shift, Ctrl and Alt (their left and
// right keys are polled instead), the input-method keys 21 to 26, Escape, 229, 231
// or anything above 251, nor left Ctrl while right Alt is down (AltGr reports both).
bool is_recordable_key_down(const Platform& platform, AltGr alt_gr, VirtualKey key);
// Down, except the keypad separator (108), which no keyboard reports reliably.
bool key_down_except_separator(const Platform& platform, VirtualKey key);
// Down, except the generic Shift, Ctrl and Alt.
bool is_down_not_generic_modifier(const Platform& platform, VirtualKey key);

} // namespace pentilay
