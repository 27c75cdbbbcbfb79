#pragma once
// The frame's polls of the physical keyboard while a capture is armed. The keyboard
// hook may swallow keys before the GUI toolkit sees them (and may miss a release), so
// both read the system's key state; the frame runs them only while their capture is
// armed and asks for a frame every 30 ms meanwhile.

#include "engine/engine.h"

namespace pentilay {

// While `capturing_keys` is set: every key from 8 to 254 except the generic Shift, Ctrl
// and Alt (16, 17, 18) that is down joins `capture_polled` (once each, in the order
// first seen). Once no key is down any more and the list holds a key, the list is
// delivered as the finished capture (Engine::deliver_key_capture: unless the hook
// finished it first).
void poll_key_capture(Engine& engine);

// While `point_capture_armed` is set: the capture shortcut, matched against the
// modifiers the system reports (polled_modifiers) with its main key down, stores the
// cursor as `captured_point` and stops `follow_mouse` on the press only: one press
// stores one position, however long it is held (`capture_key_was_down`).
void poll_capture_shortcut(Engine& engine);

} // namespace pentilay
