#pragma once
// The action editor's forms: one function per form and per piece of a form, each
// drawing at the cursor from the fields it is given and editing them in place. What a
// form decides is in form_rules.h and key_form_rules.h; the editor body (editor_body.h)
// places the forms; Apply (editor_apply.h) checks what they leave.
//
//   mouse_forms.cpp     Click, Move and Wheel
//   key_form.cpp        Key (with the on-screen keyboard, on_screen_keyboard.h) and the
//                       Text form's delay
//   pause_forms.cpp     Wait, Loop and Run
//   image_form.cpp, find_text_form.cpp, sound_form.cpp: the detection forms
//                       (detection_forms.h)
//
// A form returns what the frame must do for it outside drawing (start a capture, open a
// dialog); nothing here blocks or takes an Engine lock.

#include "app/editor_state.h"
#include "keys/key_codes.h"
#include "model/action.h"
#include "model/settings.h"
#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pentilay {

// --- Click ---------------------------------------------------------------------------------

// "Pressed" and "Released" columns of the three buttons, then the mouse picture.
void draw_click_editor(std::array<bool, 3>& pressed, std::array<bool, 3>& released);
// One column: the heading, then a framed panel of the three check boxes.
void draw_button_row(std::string_view label, std::array<bool, 3>& flags);
void draw_button_checkboxes(std::array<bool, 3>& flags);

// --- Move ----------------------------------------------------------------------------------

// What the Move form's right column shows of the capture shortcut.
struct PositionCaptureView {
    std::string button_text;     // capture_shortcut_button_text
    bool capture_pending = false; // a new capture shortcut is being captured
    bool shortcut_enabled = false;
    bool following = false;       // follow_mouse
};
struct MoveFormClicks {
    bool shortcut_button = false; // start or cancel capturing a new capture shortcut
    bool follow_mouse = false;    // "Follow the mouse"
};
// The mode and coordinates on the left, the capture shortcut on the right.
MoveFormClicks draw_move_editor(MoveEditor& fields, const PositionCaptureView& capture);
void draw_move_mode(MoveEditor& fields, bool following);
void draw_move_duration_spin(std::uint32_t& duration_ms);
void draw_coordinate_field(std::string_view label, const char* id, std::string& text, bool following);
MoveFormClicks draw_position_capture(const PositionCaptureView& capture);

// --- Wheel ---------------------------------------------------------------------------------

// Notches and direction; `amount` is written back every frame (0 becomes 1).
void draw_wheel_editor(std::int32_t& amount);
void draw_notches_spin(std::int64_t& notches);
void draw_wheel_direction(bool& down);

// --- Key and Text --------------------------------------------------------------------------

struct KeyFormClicks {
    bool capture_button = false; // start, or while capturing stop, the key capture
};
// The capture button, "Add a key" and "Clear", the on-screen keyboard and the mode.
KeyFormClicks draw_key_form(const Platform& platform, Action::Key& key, bool key_capture);
// "Add a key" (a menu of add_key_menu_keys) and "Clear".
void draw_key_chooser(const Platform& platform, KeyList& keys);
void draw_key_chooser_menu(const Platform& platform, KeyList& keys);
void draw_key_chooser_list(const Platform& platform, KeyList& keys);
// The three radios, and while Tap the hold time.
void draw_key_mode_choice(KeyMode& mode, std::uint32_t& hold_ms);
void draw_hold_spin(std::uint32_t& hold_ms);
// The Text form's row under its text field.
void draw_char_delay_spin(std::uint32_t& delay_ms);

// --- Wait, Loop, Run -----------------------------------------------------------------------

// Row 0: hours and minutes; row 1: seconds and milliseconds.
void draw_wait_fields_row(int row, WaitEditor& fields);
// "Play these actions", the count, "times"; a stored 0 is written back as 1.
void draw_loop_editor(std::uint32_t& count);
void draw_loop_count_spin(std::uint32_t& count);
struct RunFormClicks {
    bool browse = false; // "Browse…": the frame opens the file dialog after drawing
};
RunFormClicks draw_run_target(std::string& path);

} // namespace pentilay
