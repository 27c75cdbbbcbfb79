// The key-macros window's on-screen keyboard ("kmkbd") and its colour legend.
//
// The same layout, geometry, labels, keypad toggle and click identifiers as the Key
// form's keyboard (keyboard_layout.h); the colours and the click rule are the window's
// own (key_macros_rules.h).

#include "app/dialogs/key_macros_window.h"
#include "app/item_hooks.h"
#include "app/keyboard_layout.h"
#include "app/numpad_state.h"
#include "app/widget_support.h"
#include "lang/tr.h"

#include <cmath>
#include <string>

namespace pentilay {

using namespace widget_support;

namespace {

ImRect placed(ImVec2 origin, const CapRect& rect) {
    return ImRect(origin.x + rect.x, origin.y + rect.y, origin.x + rect.x + rect.width, origin.y + rect.y + rect.height);
}

Color fill_colour(CapFill fill, const ThemePalette& p) {
    switch (fill) {
    case CapFill::Accent: return p.accent;
    case CapFill::KeyMacroGreen: return success_green;
    case CapFill::Control: return p.control;
    case CapFill::ControlHovered: return p.accent_tint_light;
    }
    return p.control;
}

Color label_colour(CapLabel label, const ThemePalette& p) {
    switch (label) {
    case CapLabel::White: return white;
    case CapLabel::Text: return p.text;
    case CapLabel::Disabled: return p.text_disabled;
    }
    return p.text;
}

void paint_cap_label(ImDrawList& painter, const ImRect& cap, std::string_view label, Color colour) {
    if (label.empty()) return;
    const float size = key_cap_font_size(label, cap.GetWidth(), [](std::string_view text, float points) {
        return measure_text({FontFamily::Proportional, points}, text).x;
    });
    const TextFont font{FontFamily::Proportional, size};
    const ImVec2 text = measure_text(font, label);
    paint_text(painter, ImVec2(std::round(cap.GetCenter().x - text.x / 2), std::round(cap.GetCenter().y - text.y / 2)),
               font, colour, label);
}

// The square at 19 units that shows or hides the keypad: a minus while it is shown, a
// plus while it is hidden. The choice is the process's, shared with the Key form.
void draw_keypad_toggle(ImGuiID keyboard, const ImRect& rect, float key_height, bool enabled) {
    const ThemePalette p = current_palette();
    const bool shown = numpad_shown.load();
    const ImGuiID id = ImHashStr("numpad", 0, keyboard);
    const Response response = sense_rect(id, rect, enabled);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(rect.Min, rect.Max, (response.hovered ? p.accent_tint_light : p.surface).packed(), 4);
    painter.AddRect(rect.Min, rect.Max, p.accent.packed(), 4, 0, 1);
    const ImVec2 centre = rect.GetCenter();
    const float half = std::round(0.22f * key_height);
    painter.AddLine(ImVec2(centre.x - half, centre.y), ImVec2(centre.x + half, centre.y), p.accent.packed(), 2);
    if (!shown) painter.AddLine(ImVec2(centre.x, centre.y - half), ImVec2(centre.x, centre.y + half), p.accent.packed(), 2);
    const std::string_view tip = shown ? tr("Hide the numeric keypad") : tr("Show the numeric keypad");
    report_item(id, tip);
    hover_tooltip(response, tip);
    if (response.clicked) {
        numpad_shown.store(!shown);
        numpad_toggled.store(true);
    }
}

void legend_entry(Color colour, std::string_view text) {
    const ThemePalette p = current_palette();
    const TextFont font{FontFamily::Proportional, 13};
    const ImVec2 text_size = measure_text(font, text);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(14 + 6 + text_size.x, std::max(14.0f, text_size.y));
    ImGui::ItemSize(size);
    const ImGuiID id = next_auto_id("legend");
    if (ImGui::ItemAdd(ImRect(at, at + size), id)) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const float centre_y = at.y + size.y / 2;
        painter.AddRectFilled(ImVec2(at.x, centre_y - 7), ImVec2(at.x + 14, centre_y + 7), colour.packed(), 3);
        paint_label(painter, at.x + 20, centre_y, font, p.text_secondary, text);
    }
    report_item(id, text);
}

} // namespace

void draw_key_macro_keyboard(const Platform& platform, std::span<const VirtualKey> keys_with_macro,
                             KeyList& selection, KeyMacrosNotice& message) {
    const bool enabled = area_enabled();
    const KeyboardGeometry geometry =
        keyboard_geometry(keyboard_layout(numpad_shown.load()), ImGui::GetContentRegionAvail().x);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(geometry.width, geometry.height));
    const ImGuiID keyboard = ImGui::GetID("kmkbd");
    const ThemePalette p = current_palette();
    ImDrawList& painter = *ImGui::GetWindowDrawList();

    std::optional<VirtualKey> clicked;
    for (const PlacedCap& cap : geometry.caps) {
        const std::optional<VirtualKey> key = key_cap_code(platform, cap.cap);
        if (!key) continue; // a scan code this layout does not map keeps its space empty
        const ImRect rect = placed(origin, cap.rect);
        const ImGuiID id = combine_id(combine_id(keyboard, static_cast<int>(cap.row)), cap.id_x);
        const Response response = sense_rect(id, rect, enabled);
        const KeyCapStyle style = key_cap_style(*key, selection, keys_with_macro, response.hovered, enabled);
        painter.AddRectFilled(rect.Min, rect.Max, fill_colour(style.fill, p).packed(), 4);
        painter.AddRect(rect.Min, rect.Max, p.border.packed(), 4, 0, 1);
        if (style.green_outline) {
            // The stroke's middle lies half its width inside the inset edge.
            const float inside = kCapOutlineInset + kCapOutlineWidth / 2;
            painter.AddRect(rect.Min + ImVec2(inside, inside), rect.Max - ImVec2(inside, inside),
                            success_green.packed(), kCapOutlineRounding, 0, kCapOutlineWidth);
        }
        const std::string label = key_cap_label(platform, *key);
        paint_cap_label(painter, rect, label, label_colour(style.label, p));
        report_item(id, label, style.fill == CapFill::Accent ? ImGuiItemStatusFlags_Checked : 0);
        if (response.clicked) clicked = *key;
    }
    draw_keypad_toggle(keyboard, placed(origin, geometry.numpad_toggle), geometry.key_height, enabled);
    if (clicked) click_key_cap(selection, message, *clicked);
}

void draw_key_legend() {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10, ImGui::GetStyle().ItemSpacing.y));
    legend_entry(success_green, tr("key with a macro"));
    ImGui::SameLine();
    legend_entry(current_palette().accent, tr("selected"));
    ImGui::PopStyleVar();
}

} // namespace pentilay
