/*
 * Holds the decisions around the action editor's window, as functions that keep no state of their
 * own. The title, icon and width functions test for the click, move and wait editors first and
 * only then read the state as an Action, an order they need because std::get throws on another
 * type. The remaining functions settle how keys and buttons end a frame and where captured keys
 * and pictures go. Results that no longer fit the state are dropped.
 */
#include "app/editor_hosting.h"

#include "lang/tr.h"

#include <algorithm>

namespace pentilay {

bool editor_follows_mouse(bool is_edit, const EditorState& state, const Hotkey& capture_shortcut) {
    return !is_edit && std::holds_alternative<MoveEditor>(state) && capture_shortcut.enabled;
}

std::string_view editor_title(const EditorState& state) {
    if (std::holds_alternative<ClickEditor>(state)) return tr("Mouse click");
    if (std::holds_alternative<MoveEditor>(state)) return tr("Cursor position");
    if (std::holds_alternative<WaitEditor>(state)) return tr("Wait");
    return std::get<Action>(state).kind_name();
}

ActionIcon editor_icon(const EditorState& state) {
    if (std::holds_alternative<ClickEditor>(state) || std::holds_alternative<MoveEditor>(state))
        return {IconKind::Mouse, Color::hex(0x3B6FD4)};
    if (std::holds_alternative<WaitEditor>(state)) return {IconKind::Wait, Color::hex(0xC46A1A)};
    return action_icon(std::get<Action>(state));
}

float editor_preferred_width(const EditorState& state, bool numpad_shown) {
    if (std::holds_alternative<ClickEditor>(state)) return 460;
    if (std::holds_alternative<MoveEditor>(state)) return 500;
    if (std::holds_alternative<WaitEditor>(state)) return 480;
    // The three editor types are dealt with above, so the state can only be an Action here.
    switch (std::get<Action>(state).kind()) {
    case ActionKind::Key: return numpad_shown ? 960 : 840;
    case ActionKind::Text:
    case ActionKind::Run: return 460;
    case ActionKind::Image: return 560;
    case ActionKind::FindText:
    case ActionKind::Sound: return 500;
    case ActionKind::Click:
    case ActionKind::Move:
    case ActionKind::Scroll:
    case ActionKind::Path:
    case ActionKind::Wait:
    case ActionKind::LoopStart:
    case ActionKind::LoopEnd:
    case ActionKind::Comment: return 420;
    }
    // Reached only by a value outside the listed kinds; the function still has to return a width.
    return 420;
}

float editor_window_width(float preferred_width, float screen_width) {
    // The minimum is applied last and so wins over the screen. A preferred 960 becomes 760 on a
    // screen 800 wide, and on one 320 wide the 280 that would fit is raised to 300.
    return std::max(std::min(preferred_width, screen_width - 40), 300.0f);
}

// A height of 768 gives 578; a height of 300 would give 110 and is raised to 200.
float editor_body_max_height(float screen_height) { return std::max(screen_height - 190, 200.0f); }

// The Image form grows with its other pictures; the Sound form with a recorded sound
// and a time limit is taller than the window's default 700 points.
bool editor_uses_scroll_area(const EditorState& state) {
    const Action* action = std::get_if<Action>(&state);
    return action && (action->kind() == ActionKind::Image || action->kind() == ActionKind::Sound);
}

EditorResult editor_result_after_keys(EditorResult from_buttons, const EditorKeys& keys, bool key_capture) {
    // Tested first, so closing wins even over an Apply from the buttons in the same frame. The
    // close button works during a key capture too; only Escape is held back.
    if (keys.close_clicked || (keys.escape_pressed && !key_capture)) return EditorResult::Cancel;
    if (from_buttons == EditorResult::None && keys.enter_pressed && !keys.widget_focused && !key_capture)
        return EditorResult::Apply;
    return from_buttons;
}

void receive_captured_keys(ActionEditor& editor, std::optional<KeyList> arrived, bool engine_capturing) {
    // An arrived list is handled before the engine's state is looked at, so keys that come in just
    // as the engine stops aren't lost. With nothing arrived and the engine still capturing,
    // nothing changes.
    if (arrived) {
        editor.key_capture = false;
        // The state may have changed since the capture began, so the type and kind are checked
        // before std::get. The capture has ended either way.
        if (Action* action = std::get_if<Action>(&editor.state); action && action->kind() == ActionKind::Key)
            std::get<Action::Key>(action->value).keys = std::move(*arrived);
    } else if (!engine_capturing) {
        editor.key_capture = false;
    }
}

PictureTarget captured_picture_target(const EditorState& state, std::optional<std::size_t> capture_target) {
    const Action* action = std::get_if<Action>(&state);
    // An empty PictureTarget has the kind Drop, so `{}` discards the picture.
    if (!action || action->kind() != ActionKind::Image) return {};
    if (!capture_target) return {PictureTarget::Kind::Main, 0};
    // The list may have become shorter during the capture. With two additional images only 0 and 1
    // are valid, and a target of 2 is dropped instead of reaching past the end.
    if (*capture_target >= std::get<Action::Image>(action->value).others.size()) return {};
    return {PictureTarget::Kind::Other, *capture_target};
}

} // namespace pentilay
