#pragma once
// The small rules of input capture that the hook procedures and the raw-input window
// apply: wheel notches, the spreading of raw mouse motion over the cursor moves the
// mouse hook saw, and the key capture of the windows' shortcut and key fields.
//
// All of them work on values the caller passes in (already copied out of, or held
// under, the one lock each needs) and allocate nothing once their buffers have grown.

#include "engine/input_event.h"
#include "keys/key_codes.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace pentilay {

// Notches of a wheel delta (the signed high word of `mouseData`): delta / 120 toward
// zero from 120 on, else the sign, so that a high-resolution wheel still scrolls.
std::int32_t wheel_notches(std::int16_t delta);

// The k-th of m integer shares of `total`; the m shares add up to `total`.
std::int32_t split_share(std::size_t k, std::size_t m, std::int32_t total);

// `instant` is less than a second before `now`, or after it.
bool less_than_a_second_since(Instant now, Instant instant);

// The instants one packet of raw motion is spread over, in two steps that each hold
// one lock: the cursor moves of the last second, taken out of `move_times` (which is
// emptied) into `out`; then, when there were none, the previous packet's instant while
// it is less than a second old, else now. `last_relative_time` becomes the last
// instant used.
void take_recent_moves(std::deque<Instant>& move_times, Instant now, std::vector<Instant>& out);
void settle_motion_instants(std::optional<Instant>& last_relative_time, Instant now, std::vector<Instant>& out);

// Appends relative motion at `time`, merged into the last event when that is relative
// motion at most 1 ms older (several packets within one millisecond are one event).
void append_relative_motion(std::vector<InputEvent>& events, Instant time, std::int32_t dx, std::int32_t dy);

// Key capture: a press adds the key to the keys seen and the keys held (each once).
void capture_press(std::vector<VirtualKey>& held, std::vector<VirtualKey>& seen, VirtualKey key);
// A release drops the key from the held keys. Answers true when that release ends the
// capture: the key was held, nothing is held now, and some key was seen.
bool capture_release(std::vector<VirtualKey>& held, const std::vector<VirtualKey>& seen, VirtualKey key);

} // namespace pentilay
