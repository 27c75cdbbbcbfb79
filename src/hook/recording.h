#pragma once
// Turning a recording's captured events into actions.
//
//   convert_recording(events, origin, end)
//     sort by time (stable)
//     drop the final click on the window's stop button (StopFrom::Window only)
//     trim the end: held modifiers (the stop shortcut's), trailing moves (Window only)
//     locked cursor: do most cursor moves sit on one spot? (a game holding the cursor)
//     walk: pauses over 4 ms become Waits; key downs and ups, clicks, wheel notches and
//           runs of moves become Key, Click, Scroll and Path actions
//
// A pure function: no clock, no engine, no lock. Times are milliseconds since
// `origin`, rounded to the nearest millisecond; the "timeline" is the scheduled end
// of the last action produced, so that short gaps add up until one exceeds 4 ms.

#include "engine/input_event.h"
#include "model/action.h"
#include "platform/platform.h"

#include <cstdint>
#include <span>
#include <vector>

namespace pentilay {

// Who ended the recording: the window's own stop button (its click and the moves
// towards it are not part of what the user recorded), or anything else (shortcut,
// controller, tray).
enum class StopFrom : std::uint8_t { Elsewhere, Window };

// Milliseconds from `origin` to `time`, rounded to the nearest; 0 before `origin`.
std::uint64_t ms_since(Instant origin, Instant time);
// ms_since(b) - ms_since(a), or 0 when that is negative.
std::uint64_t ms_between(Instant origin, Instant a, Instant b);
// Largest minus smallest; 0 for an empty list.
std::int64_t value_range(std::span<const std::int32_t> values);

ActionList convert_recording(std::vector<InputEvent> events, Instant origin, StopFrom end);

} // namespace pentilay
