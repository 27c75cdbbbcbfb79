// The Click, Move and Wheel forms.

#include "app/editor/editor_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/form_rules.h"
#include "app/icons.h"
#include "app/theme.h"
#include "app/value_format.h"
#include "app/widgets.h"
#include "lang/tr.h"

namespace pentilay {

namespace {

// A constant and not a palette colour, so the icon keeps it whatever palette is current.
constexpr Color mouse_blue = Color::hex(0x3B6FD4);

} // namespace

// =====================================================================================
// Click

void draw_button_checkboxes(std::array<bool, 3>& flags) {
    // flags[i] belongs to the button at click_editor_buttons[i]. Changing the order of that table
    // changes which button a stored flag means.
    for (std::size_t i = 0; i < flags.size(); ++i) checkbox(mouse_button_name(click_editor_buttons[i]), flags[i]);
}

void draw_button_row(std::string_view label, std::array<bool, 3>& flags) {
    // Joins heading and panel into one item. Without the group, the SameLine in draw_click_editor
    // would continue from the panel alone and put the next heading beside it, not level with this
    // one.
    ImGui::BeginGroup();
    form_label(label, {FontFamily::Bold, 14});
    vertical_gap(2);
    form_panel(150, [&] { draw_button_checkboxes(flags); });
    ImGui::EndGroup();
}

void draw_click_editor(std::array<bool, 3>& pressed, std::array<bool, 3>& released) {
    draw_button_row(tr("Pressed"), pressed);
    ImGui::SameLine(0, 12);
    draw_button_row(tr("Released"), released);
    ImGui::SameLine(0, 12);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(70, 110);
    // Reserves the icon's space in the layout, since painting on the draw list does not move the
    // cursor. The icon is then centred in it, 35 right of and 55 below `at`.
    ImGui::Dummy(size);
    paint_icon(*ImGui::GetWindowDrawList(), at + ImVec2(size.x / 2, size.y / 2), 54, IconKind::Mouse, mouse_blue);
}

// =====================================================================================
// Move

void draw_move_duration_spin(std::uint32_t& duration_ms) {
    SpinBox spin{ImVec2(110, 28), move_duration_spin.minimum, move_duration_spin.maximum, move_duration_spin.step,
                 " ms"};
    spin.drag_speed = 10;
    spin_box(duration_ms, spin);
}

void draw_coordinate_field(std::string_view label, const char* id, std::string& text, bool following) {
    // The fixed width of the label cell lines up the X and Y fields under each other.
    cell_label(label, ImVec2(22, 26));
    ImGui::SameLine(0, 0);
    ImGui::BeginDisabled(following); // filled from the pointer meanwhile
    // The coordinate stays text here: it is neither parsed nor checked while it is typed.
    text_field(id, text, 200);
    ImGui::EndDisabled();
}

void draw_move_mode(MoveEditor& fields, bool following) {
    // Both buttons show the one flag, so exactly one is selected. The flag is set on a click
    // before the duration is considered, so the duration row comes and goes in the same frame.
    if (radio_button(tr("Direct move"), fields.direct).clicked) fields.direct = true;
    if (radio_button(tr("Indirect move"), !fields.direct).clicked) fields.direct = false;
    // Choosing the direct move hides the duration without resetting it; it is back with its old
    // value when the indirect move is chosen again.
    if (!fields.direct) {
        ImGui::Indent(24);
        row_label(tr("Duration"));
        ImGui::SameLine();
        draw_move_duration_spin(fields.duration_ms);
        ImGui::Unindent(24);
    }
    vertical_gap(6);
    draw_coordinate_field("X", "##x", fields.x, following);
    draw_coordinate_field("Y", "##y", fields.y, following);
}

// Changes no capture state itself: it draws the view it is given and answers which buttons were
// clicked, for the caller to act on.
MoveFormClicks draw_position_capture(const PositionCaptureView& capture) {
    const ThemePalette p = current_palette();
    const TextFont small{FontFamily::Proportional, 13};
    const float column = ImGui::GetContentRegionAvail().x;
    MoveFormClicks clicks;
    wrapped_label(tr("Key combination to enable or disable capture"), small, p.text, column);
    vertical_gap(4);
    const Response button = list_button(capture.button_text, capture.capture_pending || capture.following, 150);
    hover_tooltip(button, tr("Click to change the shortcut"));
    clicks.shortcut_button = button.clicked;
    vertical_gap(4);
    // Following is tested first and wins over the enabled shortcut. With both set, the red line is
    // shown and there is no "Follow the mouse" button, so `follow_mouse` can only be set while
    // nothing is being followed and the shortcut is enabled.
    if (capture.following) {
        form_label(tr("● Following the mouse"), small, danger_red);
    } else if (capture.shortcut_enabled) {
        form_label(tr("✔ Position saved"), small, success_green);
        clicks.follow_mouse = small_button(tr("Follow the mouse")).clicked;
    } else {
        wrapped_label(tr("Enable it in Other → Shortcuts."), small, p.text_secondary, column);
    }
    return clicks;
}

MoveFormClicks draw_move_editor(MoveEditor& fields, const PositionCaptureView& capture) {
    // The two panels and their gap take 270 + 10 + 160 = 440 across.
    form_panel(270, [&] { draw_move_mode(fields, capture.following); });
    ImGui::SameLine(0, 10);
    // Declared outside the panel because the content is a lambda: assigning to it is how the
    // clicks get out.
    MoveFormClicks clicks;
    form_panel(160, [&] { clicks = draw_position_capture(capture); });
    return clicks;
}

// =====================================================================================
// Wheel

void draw_notches_spin(std::int64_t& notches) {
    spin_box(notches, SpinBox{ImVec2(90, 28), wheel_notches_spin.minimum, wheel_notches_spin.maximum,
                              wheel_notches_spin.step, {}});
}

void draw_wheel_direction(bool& down) {
    if (radio_button(tr("notch(es) up"), !down).clicked) down = false;
    ImGui::SameLine(0, 12);
    if (radio_button(tr("notch(es) down"), down).clicked) down = true;
}

void draw_wheel_editor(std::int32_t& amount) {
    // The amount is split into notches and direction for the widgets and joined again below, so
    // nothing is kept between frames.
    WheelTurn turn = split_wheel_amount(amount);
    row_label(tr("Number of notches"));
    ImGui::SameLine();
    draw_notches_spin(turn.notches);
    vertical_gap(4);
    draw_wheel_direction(turn.down);
    // Written back in each frame drawn, even without a click, so the stored amount becomes
    // whatever wheel_amount makes of the split one.
    amount = wheel_amount(turn);
}

} // namespace pentilay
