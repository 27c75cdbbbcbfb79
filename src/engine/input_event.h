#pragma once
// One captured input event, as the hook procedures append it while a recording runs.
//
// The hooks copy only what the conversion into actions needs (recording.h): the kind,
// the instant the hook handled the event (not the event's own time stamp), and the
// kind's values. Events the program injected itself are never captured.

#include "model/action.h"
#include "platform/platform.h"

#include <cstdint>

namespace pentilay {

enum class InputKind : std::uint8_t { KeyDown, KeyUp, ButtonDown, ButtonUp, MouseMove, RelativeMove, Wheel };

struct InputEvent {
    Instant time;
    InputKind kind = InputKind::MouseMove;
    MouseButton button = MouseButton::Left; // ButtonDown and ButtonUp only
    std::uint16_t vk = 0;                   // KeyDown and KeyUp only
    // MouseMove, ButtonDown, ButtonUp: the cursor position. RelativeMove: the motion.
    // Wheel: x = notches (positive = away from the user), y = the cursor's y.
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

} // namespace pentilay
