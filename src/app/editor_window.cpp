// The action editor: opening and closing it, and hosting its modal window in the frame
// (editor_hosting.h decides the title, size and keys; the body and the forms live in
// src/app/editor).
//
//   show_action_editor, every frame while `editor` is present
//     take the editor out of the App for the frame
//     point capture armed while it is a Move editor; the captured point or the pointer
//       into X and Y
//     the key capture's result into a Key action
//     a captured picture into the Image action (or dropped)
//     the modal window "dialog" around draw_action_editor_window
//     Cancel (button, close cross, Escape) / Apply (button, Enter) / put it back
//     after drawing: the body's requests ("Browse…"), with no lock held

#include "app/action_list_edit.h"
#include "app/app.h"
#include "app/dialogs/modal_frame.h"
#include "app/editor/editor_body.h"
#include "app/editor_apply.h"
#include "app/editor_hosting.h"
#include "app/frame_rules.h"
#include "app/numpad_state.h"
#include "app/repaint_scheduler.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "lang/tr.h"
#include "model/path_text.h"
#include "vision/stored_picture.h"

#include <imgui_internal.h>

#include <chrono>
#include <string>
#include <utility>

namespace pentilay {

namespace {

using namespace std::chrono_literals;

// The editor's modal window (modal_frame.h).
constexpr std::string_view editor_frame_id = "dialog";

// A new point from the capture shortcut, or the pointer while X and Y follow it.
void feed_point(Engine& engine, MoveEditor& move) {
    if (const std::optional<std::pair<std::int32_t, std::int32_t>> point = engine.captured_point.exchange(std::nullopt)) {
        move.x = std::to_string(point->first);
        move.y = std::to_string(point->second);
    }
    if (!engine.follow_mouse.load()) return;
    if (const std::optional<ScreenPoint> cursor = engine.platform().cursor_pos()) {
        move.x = std::to_string(cursor->x);
        move.y = std::to_string(cursor->y);
    }
    request_frame_repaint_after(capture_repaint_delay);
}

} // namespace

void App::open_editor(bool is_edit, std::size_t index, EditorState state) {
    test_message.reset();
    orphan_capture(capture_orphaned, *image_capture); // a picture for the last editor is not this one's
    const Hotkey capture = engine->hotkeys.get().capture;
    const bool follow = editor_follows_mouse(is_edit, state, capture);
    engine->follow_mouse.exchange(follow);
    engine->captured_point.set(std::nullopt);
    if (follow) engine->point_capture_armed.exchange(true);
    editor = ActionEditor{is_edit, index, std::nullopt, std::move(state), false};
    reset_modal_placement(editor_frame_id); // a new editor opens centred
}

void App::close_editor(bool stop_key_capture) {
    if (stop_key_capture) engine->abandon_key_capture();
    sound_monitor.reset(); // its thread stops at its next turn
    orphan_capture(capture_orphaned, *image_capture);
    if (std::exchange(assigning_shortcut, std::nullopt)) engine->abandon_key_capture();
    engine->point_capture_armed.exchange(false);
    engine->follow_mouse.exchange(false);
}

void App::show_action_editor(AppFrame& frame) {
    if (!editor) {
        engine->point_capture_armed.exchange(false);
        store_captured_picture(nullptr, capture_target, capture_orphaned, *image_capture);
        return;
    }
    // Before anything draws: Enter pressed in a field that had the focus is the field's.
    const ImGuiIO& io = ImGui::GetIO();
    const bool widget_focused = ImGui::GetActiveID() != 0 || io.WantTextInput;
    ActionEditor current = std::move(*editor);
    editor.reset();

    // The capture shortcut stores the pointer's position while any Move editor is open.
    auto* move = std::get_if<MoveEditor>(&current.state);
    engine->point_capture_armed.exchange(move != nullptr);
    if (move) feed_point(*engine, *move);
    if (current.key_capture) {
        Engine::TakenKeyCapture taken = engine->take_key_capture();
        receive_captured_keys(current, std::move(taken.keys), taken.capturing);
        request_frame_repaint_after(60ms);
    }
    store_captured_picture(&current.state, capture_target, capture_orphaned, *image_capture);

    const ActionIcon icon = editor_icon(current.state);
    const float width = editor_window_width(editor_preferred_width(current.state, numpad_shown.load()),
                                            frame.screen.GetWidth());
    const ModalFrameLook look{editor_frame_id, editor_title(current.state), icon.kind, icon.colour, width, false};
    EditorResult from_buttons = EditorResult::None;
    EditorBodyRequests requests;
    const bool close_clicked = show_modal_frame(look, [&](float) {
        // The editor's lists, menus and tooltips are drawn edge to edge.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        requests = draw_action_editor_window(*this, width, editor_uses_scroll_area(current.state),
                                             editor_body_max_height(frame.screen.GetHeight()), current, from_buttons,
                                             tr("Apply"));
        ImGui::PopStyleVar();
    });
    // A new window shows from its second frame, and its height follows its content one
    // frame late: ask for those frames, which no input may bring.
    if (modal_frame_settling(editor_frame_id)) request_frame_repaint();
    const EditorKeys keys{close_clicked, escape_pressed(), enter_pressed(), widget_focused};

    switch (editor_result_after_keys(from_buttons, keys, current.key_capture)) {
    case EditorResult::Cancel: close_editor(current.key_capture); return;
    case EditorResult::None: editor = std::move(current); break;
    case EditorResult::Apply: {
        Result<ActionList> actions = apply_editor_state(current.state);
        if (!actions) {
            current.error_line = actions.error();
            editor = std::move(current);
            break;
        }
        const RowChange change = engine->actions.with_locked([&](ActionList& list) {
            return put_editor_actions(list, current.is_edit, current.index, std::move(actions).value());
        });
        follow_row_change(change, selected, scroll_to_selected);
        close_editor(current.key_capture);
        return;
    }
    }

    // The native dialog blocks and pumps messages: only now, with nothing locked.
    if (requests.browse_run_target) {
        const std::vector<std::filesystem::path> chosen = services.open_file_dialog({});
        Action* action = editor ? std::get_if<Action>(&editor->state) : nullptr;
        if (!chosen.empty() && action && action->kind() == ActionKind::Run)
            std::get<Action::Run>(action->value).path = path_to_utf8_lossy(chosen.front());
    }
}

} // namespace pentilay
