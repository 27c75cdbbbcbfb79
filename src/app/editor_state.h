#pragma once
// The action editor's records: the working copy of one action while the editor is open
// (`EditorState`), the open editor itself (`ActionEditor`), and the states it opens with.
//
// Clicks, moves and waits are edited in forms of their own, whose fields are not the
// action's (a click form ticks buttons, a move form holds its coordinates as the texts
// the user types, a wait form splits the duration into four texts); every other kind is
// edited as a whole `Action`. Nothing here is checked: editor_apply.h turns a state back
// into actions or refuses it.
//
// Where a state comes from:
//
//   ribbon, ADD ACTION row   new_action_state(row)                -> a new action
//   double click, Enter...   editor_state_for(action) / _at(list) -> an edit (or none)

#include "model/action.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace pentilay {

// The click form's buttons in the order the form shows them: Left, Middle, Right.
inline constexpr std::array<MouseButton, 3> click_editor_buttons = {MouseButton::Left, MouseButton::Middle,
                                                                   MouseButton::Right};

struct ClickEditor {
    // Indexed by the position in `click_editor_buttons`.
    std::array<bool, 3> pressed{};
    std::array<bool, 3> released{};
    bool double_click = false;
    std::optional<Point> pos; // none: the click happens wherever the pointer is
    std::uint32_t hold_ms = 0;
    friend bool operator==(const ClickEditor&, const ClickEditor&) = default;
};

struct MoveEditor {
    std::string x; // as typed; checked on apply
    std::string y;
    bool direct = true;
    std::uint32_t duration_ms = 500; // used when not direct
    friend bool operator==(const MoveEditor&, const MoveEditor&) = default;
};

struct WaitEditor {
    std::string hours; // as typed; checked on apply
    std::string minutes;
    std::string seconds;
    std::string milliseconds;
    std::uint64_t random_ms = 0; // no control in the form; passed through
    friend bool operator==(const WaitEditor&, const WaitEditor&) = default;
};

// In this order; the fourth alternative is every kind without a form of its own.
using EditorState = std::variant<ClickEditor, MoveEditor, WaitEditor, Action>;

// The open action editor.
struct ActionEditor {
    bool is_edit = false;  // true: changes the action at `index`; false: inserts there
    std::size_t index = 0; // a position in the action list
    std::optional<std::string> error_line; // the red line under the body
    EditorState state;
    bool key_capture = false; // the Key form waits for a captured key combination
};

// The rows of the ribbon's ADD ACTION group that open the editor ("Loop" inserts a
// block at once and is not one of them).
enum class NewActionRow : std::uint8_t {
    Click, Move, Wheel,        // "Mouse"
    TypeText, KeyPress,        // "Text/key"
    Wait,                      // "Wait"
    DetectImage, DetectText, DetectSound, // "Detect"
    Repeat, RunProgram, Note,  // "Misc"
};

// The state a new action of that row starts from.
EditorState new_action_state(NewActionRow row);

// The state that edits `action`, or none for what has nothing to edit: a click of the
// X1 or X2 button, a path, a LoopEnd and an endless loop. A Move with duration 0 opens
// as direct with 500 ms kept for when the user switches to an indirect move.
std::optional<EditorState> editor_state_for(const Action& action);
// As above for the action at `index`; none when `index` is outside the list.
std::optional<EditorState> editor_state_at(std::span<const Action> actions, std::size_t index);

// The four texts of a duration: whole hours (no upper bound), then the minutes,
// seconds and milliseconds left over, each in decimal without leading zeros.
WaitEditor split_wait_duration(std::uint64_t ms, std::uint64_t random_ms);

} // namespace pentilay
