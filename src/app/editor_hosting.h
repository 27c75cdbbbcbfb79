#pragma once
// What the frame decides while it hosts the action editor, apart from drawing: the
// window's title and size, how the keyboard closes or applies it, and where results
// that arrive from captures go.
//
// Opening: follow_mouse = editor_follows_mouse(...), then the captured point cleared.
// One frame with an editor open, in order:
//   point capture armed          = the state is a MoveEditor
//   a captured point / follow    -> the MoveEditor's x and y texts
//   the key capture's result     -> receive_captured_keys
//   a captured picture           -> captured_picture_target says where it goes
//   the window                   editor_title, editor_window_width, editor_body_max_height,
//                                editor_uses_scroll_area; primary button "Apply"
//   the result                   editor_result_after_keys (buttons, close, Escape, Enter)
//   Cancel: close; Apply: apply_editor_state, then put_editor_actions or the red line

#include "app/editor_state.h"
#include "app/icons.h"
#include "keys/key_codes.h"
#include "model/settings.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace pentilay {

// Whether the editor opens with X and Y following the mouse: only for a new Move action,
// and only when the capture shortcut that stores the position is enabled. Editing a
// Move never follows (it would overwrite the stored position).
bool editor_follows_mouse(bool is_edit, const EditorState& state, const Hotkey& capture_shortcut);

// The window title, translated: "Mouse click", "Cursor position", "Wait", else the
// action's kind name.
std::string_view editor_title(const EditorState& state);

// The title bar's icon: the mouse for clicks and moves, the clock for waits, else the
// action's own icon (action_icon).
ActionIcon editor_icon(const EditorState& state);

// The width the editor asks for: the Key form's is wider while the on-screen keyboard
// shows its numeric keypad.
float editor_preferred_width(const EditorState& state, bool numpad_shown);
// The preferred width, at most the screen width - 40 and at least 300.
float editor_window_width(float preferred_width, float screen_width);
// The screen height - 190, at least 200.
float editor_body_max_height(float screen_height);
// Only the Image form, which can grow with its additional images, scrolls.
bool editor_uses_scroll_area(const EditorState& state);

enum class EditorResult : std::uint8_t { None, Cancel, Apply };
// The frame's result from what the bottom buttons gave and the keys: the close button
// or Escape cancel (Escape not while the Key form waits for keys, which may be Escape);
// Enter applies only when nothing else decided, no widget has the keyboard focus (Enter
// in a multi-line text is a new line) and no key capture runs.
struct EditorKeys {
    bool close_clicked = false;
    bool escape_pressed = false;
    bool enter_pressed = false;
    bool widget_focused = false;
};
EditorResult editor_result_after_keys(EditorResult from_buttons, const EditorKeys& keys, bool key_capture);

// The key capture's result, each frame while `key_capture` is set: a list that arrived
// ends the capture and becomes a Key action's keys (any other state drops it); with
// nothing arrived, the capture ends once the engine no longer captures.
void receive_captured_keys(ActionEditor& editor, std::optional<KeyList> arrived, bool engine_capturing);

// Where a captured picture goes: into the Image action's own picture, into one of its
// additional images (the one the capture was started for), or nowhere (the editor no
// longer shows an Image action, or that additional image was removed meanwhile).
struct PictureTarget {
    enum class Kind : std::uint8_t { Drop, Main, Other };
    Kind kind = Kind::Drop;
    std::size_t other = 0; // for Kind::Other
    friend bool operator==(const PictureTarget&, const PictureTarget&) = default;
};
PictureTarget captured_picture_target(const EditorState& state, std::optional<std::size_t> capture_target);

} // namespace pentilay
