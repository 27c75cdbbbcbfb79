#pragma once
// The on-screen keyboard as the window draws it: the caps of a layout (keyboard_layout)
// at the available width (keyboard_geometry), each labelled with key_cap_label at its
// font size, and the keypad toggle at 19 units in the function row.
//
// The Key form and the key-macros window draw the same keyboard, each with its own
// identifier, its own rule for which caps are highlighted and, when it wants, its own
// colours; the caller does what a click means with the cap it gets back.
//
//   const std::optional<ClickedCap> clicked = draw_on_screen_keyboard(platform, {
//       .id = "kbd", .layout = keyboard_layout(numpad_shown.load()), .highlighted = keys});
//
// The toggle flips the process-wide `numpad_shown` and sets `numpad_toggled`; the
// frame's settings sync stores the choice (numpad_state.h). The caller passes the layout
// for `numpad_shown`, so a click on the toggle shows in the next frame.
//
// Identifiers: a cap is the keyboard's id, its row and its left edge rounded; the
// toggle is the keyboard's id and "numpad".

#include "app/color.h"
#include "app/key_form_rules.h"
#include "app/keyboard_layout.h"
#include "keys/key_codes.h"
#include "platform/platform.h"

#include <functional>
#include <optional>
#include <span>

namespace pentilay {

// What the keyboard knows of one cap when it paints it.
struct KeyCapState {
    VirtualKey key = 0;
    bool highlighted = false; // its key is one of the keyboard's `highlighted`
    bool hovered = false;
    bool enabled = true; // the area is enabled: caps sense clicks
};

struct KeyCapLook {
    Color fill;
    Color label;
    // A second outline inside the cap (the key-macros window's selected key that
    // carries a macro), drawn kCapOutlineWidth wide, kCapOutlineInset inside the edge.
    std::optional<Color> inner_outline;
};

// The Key form's colours: highlighted caps in the accent with a white label, the others
// in the control colour (accent_tint_light while hovered) with the text colour
// (text_disabled while disabled). Every cap also gets a 1 px `border` outline.
KeyCapLook default_key_cap_look(const KeyCapState& cap);

struct OnScreenKeyboard {
    const char* id = "kbd";
    KeyboardLayout layout;
    std::span<const VirtualKey> highlighted;
    // Whether a cap's key counts as one of `highlighted`; the Key form's loose
    // equality unless told.
    std::function<bool(std::span<const VirtualKey> highlighted, VirtualKey cap)> matches = key_cap_in_combination;
    std::function<KeyCapLook(const KeyCapState&)> look = default_key_cap_look;
};

// The cap clicked in this frame.
struct ClickedCap {
    KeyCap cap;
    VirtualKey key = 0; // key_cap_code of the cap
};

// Draws the keyboard at the cursor over the available width; answers the cap clicked
// in this frame. Caps sense clicks only while the area is enabled.
std::optional<ClickedCap> draw_on_screen_keyboard(const Platform& platform, const OnScreenKeyboard& keyboard);

} // namespace pentilay
