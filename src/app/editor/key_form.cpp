// The Key form (capture button, "Add a key", the on-screen keyboard, the mode) and the
// Text form's delay between characters.

#include "app/editor/editor_forms.h"
#include "app/editor/editor_widgets.h"
#include "app/editor/on_screen_keyboard.h"
#include "app/form_rules.h"
#include "app/item_hooks.h"
#include "app/key_form_rules.h"
#include "app/numpad_state.h"
#include "app/theme.h"
#include "app/widget_support.h"
#include "app/widgets.h"
#include "engine/key_names.h"
#include "lang/tr.h"

#include <string>

namespace pentilay {

using namespace widget_support;

namespace {

// OpenPopup and BeginPopup must use the same name in the same identifier scope, or the menu would
// not open.
constexpr const char* add_key_popup = "add-key";

// One row of the "Add a key" menu.
bool menu_row(std::string_view label, float width) {
    const ThemePalette p = current_palette();
    const Response response = sense_item(next_auto_id("menu-row"), ImVec2(width, 26), area_enabled());
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    // Painted before the label so that the highlight lies under the text.
    if (response.hovered) painter.AddRectFilled(response.min, response.max, p.accent_tint_faint.packed(), 4);
    paint_label(painter, response.min.x + 8, (response.min.y + response.max.y) / 2, body_font, p.text, label);
    report_item(response.id, label);
    return response.clicked;
}

} // namespace

void draw_key_chooser_list(const Platform& platform, KeyList& keys) {
    const float width = ImGui::GetContentRegionAvail().x;
    for (const VirtualKey key : add_key_menu_keys()) {
        // The loop goes on after a click, so the remaining rows are still drawn and the list keeps
        // its length in that frame.
        if (!menu_row(key_name(platform, key), width)) continue;
        add_key_from_menu(keys, key);
        ImGui::CloseCurrentPopup(); // the menu closes whether the key was new or not
    }
}

void draw_key_chooser_menu(const Platform& platform, KeyList& keys) {
    // At most 320 high: the list scrolls inside it.
    ImGui::BeginChild("keys", ImVec2(220, 320));
    draw_key_chooser_list(platform, keys);
    // ImGui wants EndChild whatever BeginChild answered, unlike EndPopup, which is called only for
    // an open popup.
    ImGui::EndChild();
}

void draw_key_chooser(const Platform& platform, KeyList& keys) {
    const std::string menu_label = std::string(tr("Add a key")) + " \xE2\x96\xBE"; // ▾
    // The response is kept for its rectangle as well as its click: the menu hangs from the
    // button's lower left corner.
    const Response menu = dialog_button(menu_label);
    if (menu.clicked) ImGui::OpenPopup(add_key_popup);
    // Applies to the next window begun, so it must stand right before BeginPopup. While the menu
    // is closed BeginPopup discards it, and no later window is moved by it.
    ImGui::SetNextWindowPos(ImVec2(menu.min.x, menu.max.y + 2));
    if (ImGui::BeginPopup(add_key_popup)) {
        draw_key_chooser_menu(platform, keys);
        ImGui::EndPopup();
    }
    // The menu's items belong to the popup's own window, so this still continues the line of the
    // "Add a key" button.
    ImGui::SameLine();
    if (dialog_button(tr("Clear")).clicked) keys.clear();
}

void draw_hold_spin(std::uint32_t& hold_ms) {
    SpinBox spin{ImVec2(110, 28), key_hold_spin.minimum, key_hold_spin.maximum, key_hold_spin.step, " ms"};
    spin.drag_speed = 5;
    spin_box(hold_ms, spin);
}

void draw_key_mode_choice(KeyMode& mode, std::uint32_t& hold_ms) {
    struct Choice {
        KeyMode mode;
        std::string_view label;
    };
    const Choice choices[] = {{KeyMode::Tap, tr("Press then release")},
                              {KeyMode::Press, tr("Press only")},
                              {KeyMode::Release, tr("Release only")}};
    for (const Choice& choice : choices) {
        ImGui::PushID(static_cast<int>(choice.mode));
        // A click counts from the next button on. If Release was set and Tap is clicked, Release
        // is already drawn unselected in this frame, while Tap's own button shows it in the next.
        if (radio_button(choice.label, mode == choice.mode).clicked) mode = choice.mode;
        ImGui::PopID();
    }
    // Shown from the frame of the click on, and hold_ms kept while another mode is chosen.
    if (mode == KeyMode::Tap) {
        ImGui::Indent(26);
        row_label(tr("Keep it pressed for"));
        ImGui::SameLine();
        draw_hold_spin(hold_ms);
        ImGui::Unindent(26);
    }
}

// Changes to the keys and the mode are made here, directly in the action. The capture button is
// different: its click is handed back in KeyFormClicks, and `key_capture` comes in from the caller
// to choose the button's text and highlight.
KeyFormClicks draw_key_form(const Platform& platform, Action::Key& key, bool key_capture) {
    KeyFormClicks clicks;
    form_label(tr("Key or combination"));
    clicks.capture_button = list_button(key_capture_button_text(platform, key.keys, key_capture), key_capture).clicked;
    // Runs before the keyboard is drawn, so a key added or cleared here is already right on the
    // caps in this frame.
    draw_key_chooser(platform, key.keys);
    vertical_gap(6);
    if (show_help_texts.load()) {
        form_label(tr("Or click the keys on the keyboard:"), {FontFamily::Proportional, 13}, current_palette().text_secondary);
        vertical_gap(2);
    }
    // `highlighted` views key.keys itself and is no copy. The list may therefore change only once
    // the keyboard is drawn, which is why the clicked cap is returned and applied afterwards.
    const OnScreenKeyboard keyboard{.id = "kbd", .layout = keyboard_layout(numpad_shown.load()), .highlighted = key.keys};
    if (const std::optional<ClickedCap> clicked = draw_on_screen_keyboard(platform, keyboard))
        click_key_cap(key.keys, clicked->key);
    vertical_gap(8);
    form_panel(unlimited_width, [&] { draw_key_mode_choice(key.mode, key.hold_ms); });
    return clicks;
}

void draw_char_delay_spin(std::uint32_t& delay_ms) {
    // The delay is edited in place, in milliseconds; its bounds and step come from
    // char_delay_spin.
    row_label(tr("Delay between characters"));
    ImGui::SameLine();
    spin_box(delay_ms, SpinBox{ImVec2(100, 28), char_delay_spin.minimum, char_delay_spin.maximum, char_delay_spin.step,
                               " ms"});
}

} // namespace pentilay
