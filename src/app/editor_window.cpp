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
#include "app/editor/editor_body.h"
#include "app/editor_apply.h"
#include "app/editor_hosting.h"
#include "app/frame_rules.h"
#include "app/modal_rules.h"
#include "app/numpad_state.h"
#include "app/repaint_scheduler.h"
#include "app/theme.h"
#include "app/widgets.h"
#include "lang/tr.h"
#include "model/path_text.h"
#include "vision/stored_picture.h"

#include <imgui_internal.h>

#include <chrono>
#include <cmath>
#include <string>
#include <utility>

namespace pentilay {

namespace {

using namespace std::chrono_literals;

constexpr VirtualKey escape_key = 27;
constexpr VirtualKey enter_key = 13;

// Where the editor's window stands from frame to frame (modal_rules.h).
ModalPlacement& editor_placement() {
    thread_local ModalPlacement placement;
    return placement;
}

constexpr ImGuiWindowFlags modal_layer_flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                               ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                               ImGuiWindowFlags_NoBringToFrontOnFocus;

struct EditorWindow {
    std::string_view title;
    ActionIcon icon;
    float width = 0;
};

// The modal frame: a dimming layer over the whole window that swallows clicks, then the
// framed window with its title bar, centred until it has stood still for three frames
// and then held by its top edge. Answers whether the title bar's close cross was clicked.
template <typename Content>
bool draw_modal_window(const AppFrame& frame, const EditorWindow& window, Content&& content) {
    const ThemePalette& p = frame.palette;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::SetNextWindowPos(frame.screen.Min);
    ImGui::SetNextWindowSize(frame.screen.GetSize());
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_vec4(black.with_alpha(dim_alpha(p.dark))));
    ImGui::Begin("modal-bgdialog", nullptr, modal_layer_flags);
    ImGui::InvisibleButton("dim", frame.screen.GetSize());
    ImGui::End();
    ImGui::PopStyleColor();

    ModalPlacement& placement = editor_placement();
    const float screen_height = frame.screen.GetHeight();
    const ModalPosition position = modal_position(placement, frame.input.frame_number, screen_height);
    const float centre_x = frame.screen.GetCenter().x;
    if (position.anchored) ImGui::SetNextWindowPos(ImVec2(centre_x, position.top), ImGuiCond_Always, ImVec2(0.5f, 0));
    else ImGui::SetNextWindowPos(frame.screen.GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // As wide as the editor asks, as high as its content: a window that fits its width
    // to its content would keep the widest form's width (the title bar fills the width
    // it is given).
    ImGui::SetNextWindowSize(ImVec2(window.width, 0));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_vec4(p.surface));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, current_visuals().window_rounding);
    ImGui::Begin("modal-topdialog", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    const ImRect drawn = ImGui::GetCurrentWindow()->Rect();
    paint_window_shadow(drawn, current_visuals().window_rounding, current_visuals().window_shadow);
    bool close = false;
    const ModalTitleBar bar{window.width, p.surface, p.border, p.text, p.bg_shade, window.icon.kind, window.icon.colour,
                            window.title, "dialog", &close};
    ImGui::PushID("modaldialog");
    modal_title_bar(bar, content);
    ImGui::PopID();
    // A new window shows from its second frame, and its height follows its content one
    // frame late: ask for those frames, which no input may bring.
    const ImGuiWindow& shown = *ImGui::GetCurrentWindow();
    if (shown.Hidden || std::abs(shown.DC.CursorMaxPos.y - shown.Pos.y - shown.Size.y) > 0.5f) request_frame_repaint();
    ImGui::End();
    ImGui::PopStyleVar(2);
    // The dimming layer lies right under the window, whatever was raised since.
    ImGuiWindow* dim = ImGui::FindWindowByName("modal-bgdialog");
    ImGuiWindow* top = ImGui::FindWindowByName("modal-topdialog");
    if (dim && top && ImGui::FindWindowDisplayIndex(dim) != ImGui::FindWindowDisplayIndex(top) - 1)
        ImGui::BringWindowToDisplayBehind(dim, top);
    placement = modal_placement_after(placement, frame.input.frame_number, frame.screen.Min.y, screen_height,
                                      drawn.Min.y, drawn.GetHeight());
    return close;
}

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
    editor_placement() = {}; // a new editor opens centred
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

    const EditorWindow window{editor_title(current.state), editor_icon(current.state),
                              editor_window_width(editor_preferred_width(current.state, numpad_shown.load()),
                                                  frame.screen.GetWidth())};
    EditorResult from_buttons = EditorResult::None;
    EditorBodyRequests requests;
    const bool close_clicked = draw_modal_window(frame, window, [&] {
        requests = draw_action_editor_window(*this, window.width, editor_uses_scroll_area(current.state),
                                             editor_body_max_height(frame.screen.GetHeight()), current, from_buttons,
                                             tr("Apply"));
    });
    const EditorKeys keys{close_clicked, ImGui::IsKeyPressed(escape_key, false), ImGui::IsKeyPressed(enter_key, false),
                          widget_focused};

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
