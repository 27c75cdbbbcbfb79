// The key-macros window's content (key_macros_window.h has the call tree). The rules it
// paints are in key_macros_rules.h; this file only lays out, paints and collects what
// was clicked.

#include "app/dialogs/key_macros_window.h"

#include "app/dialogs/dialog_parts.h"
#include "app/item_hooks.h"
#include "app/widget_support.h"
#include "engine/key_names.h"
#include "lang/tr.h"

#include <misc/cpp/imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace pentilay {

using namespace widget_support;

namespace {

constexpr float row_height = 28;
constexpr TextFont small_font{FontFamily::Proportional, 13};

// ---------------------------------------------------------------------------------
// Plain pieces

// A text wrapped at the available width, in a row at least `height` high with the text
// centred in it (so that it lines up with the buttons beside it).
void label(std::string_view text, TextFont font, Color colour, float height = 0) {
    // At least 1, so that a row with no room left still gives a positive wrap width.
    const float wrap = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    const ImVec2 text_size = measure_text(font, text, wrap);
    // The box grows with the text but is never lower than `height`. A text 16 high in a row of 28
    // gets a box of 28 and an offset of 6; one wrapped to 40 high gets a box of 40 and no offset.
    const ImVec2 size(text_size.x, std::max(height, text_size.y));
    text_item(text, {.font = font,
                     .colour = colour,
                     .wrap = wrap,
                     .box = size,
                     .offset = ImVec2(0, std::round((size.y - text_size.y) / 2))});
}

// Callers name just the fields that differ from these defaults, in the order declared here, as
// designated initialisers require.
struct ButtonLook {
    // Also picks the font: anything lower than row_height gets the small one.
    float height = row_height;
    std::optional<Color> fill;   // none: the theme's button fill
    std::optional<Color> colour; // the label's; none: the palette's text
    std::string_view tooltip;
    bool enabled = true;
};

// A button that fits its label, 10 points each side.
bool button(std::string_view text, const ButtonLook& look) {
    // "Clear the selection", 22 high, is therefore written in 13 points. The same font measures
    // the label below, so the width fits: a label 60 wide makes a button of 80.
    const TextFont font = look.height < row_height ? small_font : body_font;
    const Response response = framed_button(text, {.salt = "button",
                                                   .size = ImVec2(measure_text(font, text).x + 20, look.height),
                                                   .font = font,
                                                   .fill = look.fill,
                                                   .outline = look.fill ? ButtonOutline::None : ButtonOutline::Theme,
                                                   .ink = look.colour,
                                                   .enabled = look.enabled});
    hover_tooltip(response, look.tooltip);
    return response.clicked;
}

// ---------------------------------------------------------------------------------
// The parts of the window

// "Your key macros:": one button per key macro, in rows that wrap.
void draw_key_macro_list(const Platform& platform, const KeyMacros& key_macros, KeyList& selection,
                         KeyMacrosNotice& message) {
    label(tr("Your key macros:"), small_font, current_palette().text);
    // The right edge in screen coordinates, taken before the first button because the cursor, and
    // with it the available width, moves along the row.
    const float right = ImGui::GetCursorScreenPos().x + ImGui::GetContentRegionAvail().x;
    // The click is kept until the loop ends, so all buttons of this frame are drawn against the
    // same selection. The pointer stays valid because the list is const here and nothing changes
    // it meanwhile.
    const KeyMacro* clicked = nullptr;
    for (std::size_t i = 0; i < key_macros.list.size(); ++i) {
        const KeyMacro& key_macro = key_macros.list[i];
        const std::string text = key_macro_button_text(platform, key_macro);
        const float width = measure_text(body_font, text).x + 24;
        if (i > 0) {
            ImGui::SameLine();
            // SameLine has put the cursor after the previous button; NewLine takes it to the next
            // row when this one would cross the edge. With the edge at 400 and the cursor at 330,
            // a button 80 wide would end at 410 and wraps. The first button skips the test, since
            // it already starts a row.
            if (ImGui::GetCursorScreenPos().x + width > right) ImGui::NewLine();
        }
        // The index keeps the identifiers apart even when two buttons have the same text.
        ImGui::PushID(static_cast<int>(i));
        if (list_button(text, key_macro_button_selected(key_macro, selection), width).clicked) clicked = &key_macro;
        ImGui::PopID();
    }
    if (clicked != nullptr) select_key_macro(selection, message, *clicked);
}

// "Key: {}" and "Clear the selection".
void draw_key_selection_line(std::string_view title, KeyList& selection, KeyMacrosNotice& message) {
    // As high as the button beside it, so that the title is centred on it.
    label(title, {FontFamily::Bold, 15}, current_palette().text, 22);
    ImGui::SameLine(0, 10);
    if (button(tr("Clear the selection"), {.height = 22})) clear_key_selection(selection, message);
}

// One macro of the selected key macro: its number, name, action count and buttons.
void draw_named_macro_row(std::size_t index, NamedMacro& macro, std::size_t count, KeyList& selection,
                          std::optional<KeyEditRequest>& edit, NamedMacroRowRequests& requests) {
    const ThemePalette p = current_palette();
    const NamedMacroRow row = named_macro_row(index, count, macro);
    // The name field and the buttons have the same labels in every row; the index tells them
    // apart. It belongs to the position, not to the macro, so after a move the identifiers stay
    // with the rows.
    ImGui::PushID(static_cast<int>(index));
    label(row.number, body_font, p.text, row_height);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(220);
    // An input field is as high as its font plus the padding above and below. With a font of 16
    // the padding becomes 6 and the field 28, like the buttons of the row; a font higher than the
    // row gets 0 instead of a negative padding.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x, std::max(0.0f, (row_height - ImGui::GetFontSize()) / 2)));
    // The std::string overload of imgui_stdlib resizes the name while the user types, so the text
    // goes straight into the working copy and needs no request.
    ImGui::InputText("##name", &macro.name);
    ImGui::PopStyleVar();
    report_item(ImGui::GetItemID(), "##name");
    ImGui::SameLine();
    label(row.actions, body_font, p.text_secondary, row_height);
    ImGui::SameLine();
    // Written only on a click, so the rows can share one request without a later row erasing it.
    // The index says which macro to open; draw_add_macro_menu leaves it out for a new one.
    if (button(tr("Edit"), {.tooltip = tr("Opens it in the main window; click Apply when you are done.")})) {
        edit = KeyEditRequest{selection, index};
    }
    ImGui::SameLine();
    // The first row depends on can_move_up being false: the index is unsigned, and 0 - 1 would
    // wrap round to a huge position.
    if (button("\u2191", {.enabled = row.can_move_up})) requests.move = {index, index - 1};
    ImGui::SameLine();
    if (button("\u2193", {.enabled = row.can_move_down})) requests.move = {index, index + 1};
    ImGui::SameLine();
    // Only noted here. Erasing the macro now would shift the list under the loop that is drawing
    // it and leave `macro` referring to something else.
    if (button("\u2716", {.colour = danger_red, .tooltip = tr("Remove")})) requests.remove = index;
    ImGui::PopID();
}

// "At each press, play:" and the three modes.
void draw_key_macro_mode(KeyMacro& key_macro) {
    label(tr("At each press, play:"), body_font, current_palette().text, 26);
    struct Choice {
        KeyMacroMode mode;
        std::string_view text;
    };
    // Built on each call, so the texts follow a change of language.
    const Choice choices[] = {{KeyMacroMode::Next, tr("the next one, in turn")},
                              {KeyMacroMode::All, tr("all of them, one after another")},
                              {KeyMacroMode::Random, tr("one at random")}};
    for (const Choice& choice : choices) {
        // Comes before the first choice too, so the radios continue the line of the label.
        ImGui::SameLine(0, 12);
        if (radio_button(choice.text, key_macro.mode == choice.mode).clicked) set_key_macro_mode(key_macro, choice.mode);
    }
}

// The add buttons.
void draw_add_macro_menu(std::string_view add_label, KeyList& selection, KeyMacrosWindowRequests& requests) {
    const std::string_view create_tip =
        tr("Opens it in the main window: record it or add actions like for any macro, then click Apply. Your "
           "current macro is put aside and comes back afterwards.");
    if (button(add_label, {.fill = success_green, .colour = white, .tooltip = create_tip})) {
        // No index means a new macro for the selected keys, where "Edit" passes the index of an
        // existing one.
        requests.open_in_main_window = KeyEditRequest{selection, std::nullopt};
    }
    ImGui::SameLine();
    if (button(tr("Add the current macro"), {.tooltip = tr("Copies the actions shown in the main window")})) {
        requests.add_current_macro = true;
    }
    ImGui::SameLine();
    if (button(tr("Add a macro file…"), {})) requests.add_macro_file = true;
}

// Everything about the selected combination (key_macros_rules.h: selected_key_panel).
void draw_selected_key_panel(const KeyMacrosWindowView& view, KeyMacros& edited, KeyMacrosWindowRequests& requests) {
    // A view of the keys held by `view`, not a copy, valid as long as `view` is; it stays empty
    // when no key edit is open.
    std::optional<std::span<const VirtualKey>> open_key_edit;
    if (view.key_edit_keys) open_key_edit = *view.key_edit_keys;
    // Worked out once, before anything is drawn. A click on "Clear the selection" below therefore
    // changes the panel from the next frame on.
    const SelectedKeyPanel panel =
        selected_key_panel(view.platform, {view.selection, edited.list, open_key_edit, view.hotkeys, view.notice});
    // Only Full goes on to the macros and the add buttons; the other cases show their notice and
    // return.
    switch (panel.content) {
    case KeyPanelContent::KeyEditOpen: label(panel.notice, body_font, danger_red); return;
    case KeyPanelContent::EmptySelection: hint_label(panel.notice); return;
    case KeyPanelContent::OnlyModifiers:
        draw_key_selection_line(panel.title, view.selection, view.notice);
        label(panel.notice, body_font, danger_red);
        return;
    case KeyPanelContent::Full: draw_key_selection_line(panel.title, view.selection, view.notice); break;
    }
    if (!panel.shortcut_warning.empty()) label(panel.shortcut_warning, body_font, danger_red);
    if (panel.key_macro) {
        // The index and this reference hold as long as the list keeps its elements, so nothing may
        // add or remove a key macro before apply_row_requests.
        KeyMacro& key_macro = edited.list[*panel.key_macro];
        // Shared by all the rows: each writes to it only when one of its buttons is clicked.
        NamedMacroRowRequests row_requests;
        for (std::size_t i = 0; i < key_macro.macros.size(); ++i) {
            draw_named_macro_row(i, key_macro.macros[i], key_macro.macros.size(), view.selection,
                                 requests.open_in_main_window, row_requests);
        }
        if (panel.show_mode) {
            vertical_space(4);
            draw_key_macro_mode(key_macro);
        }
        checkbox(tr("The keys also keep their normal effect (otherwise only the macro is played)"),
                 key_macro.pass_through);
        // Last: a removal may take the key macro out of the list.
        apply_row_requests(edited.list, view.selection, row_requests);
    } else {
        label(panel.no_macro, body_font, current_palette().text_secondary);
    }
    vertical_space(4);
    draw_add_macro_menu(panel.add_label, view.selection, requests);
    if (panel.message) label(*panel.message, body_font, current_palette().text);
}

} // namespace

KeyMacrosWindowRequests draw_key_macros_window(const KeyMacrosWindowView& view, KeyMacros& edited, float width) {
    KeyMacrosWindowRequests requests;
    dialog_body(width, [&] {
        // Drawn ahead of BeginDisabled, so the switch itself can still be clicked while off, and a
        // click greys or frees the keyboard in the same frame.
        checkbox(tr("Key macros are active"), edited.enabled);
        vertical_space(6);

        const KeyList with_macro = keys_with_macro(edited);
        // Covers the keyboard alone: the key macros can still be chosen and edited in the list and
        // the panel while the switch is off. EndDisabled has to follow whatever the condition was.
        ImGui::BeginDisabled(!edited.enabled);
        draw_key_macro_keyboard(view.platform, with_macro, view.selection, view.notice);
        ImGui::EndDisabled();
        draw_key_legend();

        if (!edited.list.empty()) {
            vertical_space(4);
            draw_key_macro_list(view.platform, edited, view.selection, view.notice);
        }
        vertical_space(6);
        // Comes after the keyboard and the list, both of which may change the selection, so the
        // panel already shows the keys clicked in this frame.
        framed_panel(no_width, [&] { draw_selected_key_panel(view, edited, requests); });
        vertical_space(10);
        close_row(requests.close);
    });
    return requests;
}

} // namespace pentilay
