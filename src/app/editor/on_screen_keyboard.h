#pragma once
// The on-screen keyboard as the window draws it: the caps of keyboard_layout at the
// available width (keyboard_geometry), each labelled with key_cap_label at its font
// size, and the keypad toggle at 19 units in the function row.
//
// The Key form and the key-macros window draw the same keyboard with their own
// identifier, colours and click rule: the caller says how each cap looks and does what
// a click means. The keypad is shown while the process-wide `numpad_shown` is set; the
// toggle flips it and sets `numpad_toggled`, and the frame's settings sync stores the
// choice (numpad_state.h).
//
// Identifiers: a cap is the keyboard's id, its row and its left edge rounded; the
// toggle is the keyboard's id and "numpad".

#include "app/color.h"
#include "keys/key_codes.h"
#include "platform/platform.h"

#include <functional>
#include <optional>
#include <string_view>

namespace pentilay {

struct KeyCapLook {
    Color fill;
    Color label;
};

struct OnScreenKeyboard {
    const char* id = "kbd";
    // How the cap of `key` looks, given whether the pointer is over it and whether the
    // keyboard is enabled.
    std::function<KeyCapLook(VirtualKey key, bool hovered, bool enabled)> look;
};

// Draws the keyboard at the cursor over the available width; answers the virtual key
// of the cap clicked in this frame. Caps sense clicks only while the area is enabled.
std::optional<VirtualKey> draw_on_screen_keyboard(const Platform& platform, const OnScreenKeyboard& keyboard);

} // namespace pentilay
