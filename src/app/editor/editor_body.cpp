/*
 * Draws one frame of the action editor's dialog content: the form that fits the edited state, an
 * optional error line, a separator and the bottom buttons. draw_action_editor_window narrows the
 * width and lets draw_action_editor choose by the variant in the editor's state; a whole Action is
 * dispatched once more by its kind. Forms change that state directly, while work that must wait
 * until drawing ends travels back as EditorBodyRequests and a button click through `result`. The
 * Move and Key bodies also start and abandon key captures in the engine, each with its own mark of
 * a running one.
 */
#include "app/editor/editor_body.h"

#include "app/app.h"
#include "app/editor/detection_forms.h"
#include "app/editor/editor_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/form_rules.h"
#include "app/repaint_scheduler.h"
#include "app/theme.h"
#include "app/widget_support.h"
#include "app/widgets.h"
#include "engine/key_names.h"
#include "lang/tr.h"

#include <imgui_internal.h>

#include <algorithm>

namespace pentilay {

namespace {

// The primary button is wider than the dialog buttons' 88.
const ImVec2 primary_button_minimum{100, 30};

// The capture shortcut is slot 3 of a shortcut assignment.
constexpr std::size_t capture_shortcut_slot = 3;

std::string hotkey_text(const Platform& platform, const Hotkey& hotkey) {
    return hotkey_display_text(platform, hotkey.vk, {hotkey.ctrl, hotkey.alt, hotkey.shift, hotkey.win}, hotkey.extra);
}

void draw_click_body(ClickEditor& click) {
    draw_click_editor(click.pressed, click.released);
    if (!click.pos) return;
    // Unticked, the click happens wherever the pointer is; the box goes with the position.
    bool at_position = true;
    // Drawn only while a position exists, so the box starts ticked in each frame. Clearing it
    // drops the position, and the early return above then hides the box from the next frame on.
    checkbox(trf("Click at the recorded position ({}, {})", {click.pos->x, click.pos->y}), at_position);
    if (!at_position) click.pos.reset();
}

void draw_move_body(App& app, MoveEditor& move) {
    Engine& engine = *app.engine;
    const bool following = engine.follow_mouse.load();
    const Hotkey capture = engine.hotkeys.get().capture;
    // Derived anew in each frame from the app's slot mark; a capture running for another slot does
    // not count as pending here.
    const bool pending = app.assigning_shortcut == capture_shortcut_slot;
    const PositionCaptureView view{capture_shortcut_button_text(engine.platform(), capture, pending), pending,
                                   capture.enabled, following};
    const MoveFormClicks clicks = draw_move_editor(move, view);
    if (clicks.shortcut_button) {
        // The same button starts and cancels. The slot mark and the engine's capture change
        // together, or the form would show a capture that is not running.
        if (pending) {
            engine.abandon_key_capture();
            app.assigning_shortcut.reset();
        } else {
            // Capturing a new capture shortcut works even while it is disabled.
            app.shortcut_hint.reset();
            app.assigning_shortcut = capture_shortcut_slot;
            engine.begin_key_capture();
        }
    }
    // Only ever switches following on. `following` was read before the form was drawn, so the hint
    // below changes with the next frame.
    if (clicks.follow_mouse) engine.follow_mouse.exchange(true);

    const std::string key_text = capture.enabled ? hotkey_text(engine.platform(), capture) : std::string(tr("(disabled)"));
    hint_label(following
                   ? trf("X and Y follow the mouse. Place it where you want, then press {} to save the position.", {key_text})
                   : trf("Press {} to save where the mouse is now.", {key_text}));
}

void draw_wait_body(WaitEditor& wait) {
    form_label(tr("Duration to wait before the next action:"));
    vertical_gap(8);
    draw_wait_fields_row(0, wait);
    vertical_gap(4);
    draw_wait_fields_row(1, wait);
    vertical_gap(4);
}

void draw_key_body(App& app, ActionEditor& editor, Action::Key& key) {
    const KeyFormClicks clicks = draw_key_form(app.engine->platform(), key, editor.key_capture);
    if (!clicks.capture_button) return;
    // As in the Move form, the flag must follow the engine call: it decides whether the next click
    // starts or abandons a capture.
    if (editor.key_capture) {
        app.engine->abandon_key_capture();
        editor.key_capture = false;
    } else {
        app.engine->begin_key_capture();
        editor.key_capture = true;
    }
}

void draw_text_body(Action::Text& text) {
    form_label(tr("Text to type"));
    text_area("##text", text.text, 5);
    vertical_gap(6);
    draw_char_delay_spin(text.delay_ms);
}

// Each std::get must name the alternative that belongs to kind(), since a mismatch throws
// std::bad_variant_access. Only the Run form fills in a request; the other kinds return the
// defaults.
EditorBodyRequests draw_action_body(App& app, ActionEditor& editor, Action& action) {
    EditorBodyRequests requests;
    switch (action.kind()) {
    case ActionKind::Scroll:
        form_panel(unlimited_width, [&] { draw_wheel_editor(std::get<Action::Scroll>(action.value).amount); });
        break;
    case ActionKind::Key: draw_key_body(app, editor, std::get<Action::Key>(action.value)); break;
    case ActionKind::Text: draw_text_body(std::get<Action::Text>(action.value)); break;
    case ActionKind::Image: {
        // Built for this frame only: the struct holds references, so it must not be kept after the
        // form is drawn.
        DetectionForms forms = app.detection_forms(editor);
        draw_image_form(std::get<Action::Image>(action.value), forms);
        break;
    }
    case ActionKind::FindText: {
        DetectionForms forms = app.detection_forms(editor);
        draw_find_text_form(std::get<Action::FindText>(action.value), forms);
        break;
    }
    case ActionKind::Sound: {
        DetectionForms forms = app.detection_forms(editor);
        draw_sound_form(std::get<Action::Sound>(action.value), forms);
        break;
    }
    case ActionKind::LoopStart:
        form_panel(unlimited_width, [&] { draw_loop_editor(std::get<Action::LoopStart>(action.value).count); });
        hint_label(tr("The actions between this block and its End line are played this number of times in total "
                      "(1 = no repeat)."));
        break;
    case ActionKind::Run:
        form_label(tr("Program, file or website"));
        requests.browse_run_target = draw_run_target(std::get<Action::Run>(action.value).path).browse;
        break;
    case ActionKind::Comment:
        text_area("##note", std::get<Action::Comment>(action.value).text, 4);
        hint_label(tr("A note does nothing during playback."));
        break;
    // These have forms of their own or open no editor.
    case ActionKind::Click:
    case ActionKind::Move:
    case ActionKind::Path:
    case ActionKind::Wait:
    case ActionKind::LoopEnd: break;
    }
    return requests;
}

// The body of a form that scrolls (the Image and Sound forms, editor_uses_scroll_area):
// as high as its content was in the last frame, at most `max_height` (and at least the
// toolkit's 64).
template <typename Body> void scroll_area(float max_height, Body&& body) {
    // Storage and key are taken before BeginChild, while the host window is current, so the height
    // written after EndChild lands where the next frame looks for it.
    ImGuiStorage& storage = *ImGui::GetStateStorage();
    const ImGuiID key = ImGui::GetID("body-height");
    // With a max_height of 400, a content of 520 gives 400 and scrolls, 200 gives 200 and 30 gives
    // 64. std::clamp needs max_height to be at least 64.
    const float height = std::clamp(storage.GetFloat(key, 0), 64.0f, max_height);
    ImGui::BeginChild("body", ImVec2(ImGui::GetContentRegionAvail().x, height));
    {
        // The inner block ends this object's life before EndChild: its destructor restores the
        // current window, which must still be the child.
        const NarrowedWidth inside(ImGui::GetContentRegionAvail().x - 36);
        ImGui::BeginGroup();
        body();
        ImGui::EndGroup();
    }
    // Must be read before EndChild, after which the current window is the host again.
    const float content = ImGui::GetCurrentWindow()->ContentSize.y;
    ImGui::EndChild();
    // The area follows its content one frame late: ask for that frame.
    if (content != storage.GetFloat(key, 0)) request_frame_repaint();
    storage.SetFloat(key, content);
}

} // namespace

// The last branch takes whatever is not a Click, Move or Wait state as a whole Action; a new
// alternative in the variant needs its own branch, or std::get throws.
EditorBodyRequests draw_action_editor(App& app, ActionEditor& editor) {
    EditorBodyRequests requests;
    if (auto* click = std::get_if<ClickEditor>(&editor.state)) draw_click_body(*click);
    else if (auto* move = std::get_if<MoveEditor>(&editor.state)) draw_move_body(app, *move);
    else if (auto* wait = std::get_if<WaitEditor>(&editor.state)) draw_wait_body(*wait);
    else requests = draw_action_body(app, editor, std::get<Action>(editor.state));
    return requests;
}

// The row is filled from the right edge, so Cancel is placed first. The primary button's minimum
// size goes to both place and dialog_button, to keep the reserved space and the drawn button
// alike.
void draw_editor_buttons(EditorResult& result, std::string_view primary) {
    const std::string_view cancel = tr("Cancel");
    ButtonRow row;
    row.place(cancel);
    if (dialog_button(cancel).clicked) result = EditorResult::Cancel;
    row.place(primary, primary_button_minimum);
    if (dialog_button(primary, DialogButtonKind::Primary, primary_button_minimum).clicked) result = EditorResult::Apply;
    row.end();
}

EditorBodyRequests draw_action_editor_window(App& app, float width, bool use_scroll_area, float max_height,
                                             ActionEditor& editor, EditorResult& result, std::string_view primary) {
    const ThemePalette p = current_palette();
    // Lives until the function returns, so the error line, rule and buttons are narrowed too. A
    // width of 460 leaves 424.
    const NarrowedWidth content(width - 36);
    EditorBodyRequests requests;
    ImGui::BeginGroup();
    if (use_scroll_area) scroll_area(max_height, [&] { requests = draw_action_editor(app, editor); });
    else requests = draw_action_editor(app, editor);
    ImGui::EndGroup();

    if (editor.error_line) {
        vertical_gap(8);
        wrapped_label(*editor.error_line, {FontFamily::Proportional, 14}, danger_red, width - 36);
    }
    vertical_gap(10);
    const ImVec2 rule = ImGui::GetCursorScreenPos();
    // A draw-list line takes no room in the layout; the Dummy reserves it, and the position is
    // read before it moves the cursor.
    ImGui::Dummy(ImVec2(width - 36, 1));
    // Stroked half a point below what it is given: the Dummy's one row.
    ImGui::GetWindowDrawList()->AddLine(rule, ImVec2(rule.x + width - 36, rule.y), p.border.packed(), 1);
    vertical_gap(10);
    draw_editor_buttons(result, primary);
    return requests;
}

} // namespace pentilay
