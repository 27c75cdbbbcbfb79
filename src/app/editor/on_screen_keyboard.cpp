/*
 * Draws a keyboard whose caps are sensed and painted one by one on the window's draw list. The
 * geometry is worked out anew on each call from the layout and the available width, and the whole
 * area is reserved before the first cap. A cap's key is looked up, the pointer sensed, the colours
 * asked from the caller's `look`, and the result painted and reported. A clicked cap is handed
 * back without acting on it, whereas the keypad toggle, drawn last, writes the shared numpad flags
 * itself.
 */
#include "app/editor/on_screen_keyboard.h"

#include "app/item_hooks.h"
#include "app/key_macros_rules.h"
#include "app/numpad_state.h"
#include "app/theme.h"
#include "app/ui_text.h"
#include "app/widget_support.h"
#include "lang/tr.h"

#include <cmath>

namespace pentilay {

using namespace widget_support;

namespace {

ImRect placed(ImVec2 origin, const CapRect& rect) {
    // Cap rectangles are relative to the keyboard's corner. With the origin at (100, 50), a cap at
    // (40, 30) that is 36 by 30 covers 140 to 176 across and 80 to 110 down.
    return ImRect(origin.x + rect.x, origin.y + rect.y, origin.x + rect.x + rect.width, origin.y + rect.y + rect.height);
}

void paint_cap_label(ImDrawList& painter, const ImRect& cap, std::string_view label, Color colour) {
    if (label.empty()) return;
    // The font size is chosen with real text widths, through the measuring function passed in, so
    // that a long label can get a smaller size.
    const float size = key_cap_font_size(label, cap.GetWidth(), [](std::string_view text, float points) {
        return measure_text({FontFamily::Proportional, points}, text).x;
    });
    const TextFont font{FontFamily::Proportional, size};
    const ImVec2 text = measure_text(font, label);
    // Rounded so that the text starts on whole pixels; a centre that falls between two would blur
    // it.
    paint_text(painter, ImVec2(std::round(cap.GetCenter().x - text.x / 2), std::round(cap.GetCenter().y - text.y / 2)),
               font, colour, label);
}

// The square at 19 units that shows or hides the keypad: a minus while it is shown, a
// plus while it is hidden.
void draw_keypad_toggle(ImGuiID base, const ImRect& rect, float key_height) {
    const ThemePalette p = current_palette();
    // Read once, so that the sign, the tip and the value stored on a click agree within the frame.
    const bool shown = numpad_shown.load();
    const ImGuiID id = ImHashStr("numpad", 0, base);
    const Response response = sense_rect(id, rect, area_enabled());
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    painter.AddRectFilled(rect.Min, rect.Max, (response.hovered ? p.accent_tint_light : p.surface).packed(), 4);
    painter.AddRect(rect.Min, rect.Max, p.accent.packed(), 4, 0, 1);
    const ImVec2 centre = rect.GetCenter();
    // Half the length of a bar, in whole pixels: a key height of 30 gives 6.6, rounded to 7, so
    // the bars are 14 long.
    const float half = std::round(0.22f * key_height);
    painter.AddLine(ImVec2(centre.x - half, centre.y), ImVec2(centre.x + half, centre.y), p.accent.packed(), 2);
    if (!shown) painter.AddLine(ImVec2(centre.x, centre.y - half), ImVec2(centre.x, centre.y + half), p.accent.packed(), 2);
    const std::string_view tip = shown ? tr("Hide the numeric keypad") : tr("Show the numeric keypad");
    report_item(id, tip);
    hover_tooltip(response, tip);
    if (response.clicked) {
        // The new value is stored before the flag that announces it, so whoever sees the flag also
        // finds the new value.
        numpad_shown.store(!shown);
        numpad_toggled.store(true);
    }
}

} // namespace

KeyCapLook default_key_cap_look(const KeyCapState& cap) {
    const ThemePalette p = current_palette();
    // Tested first, so a highlighted cap looks the same whether it is hovered, disabled or
    // neither.
    if (cap.highlighted) return {p.accent, white, std::nullopt};
    return {cap.hovered ? p.accent_tint_light : p.control, cap.enabled ? p.text : p.text_disabled, std::nullopt};
}

std::optional<ClickedCap> draw_on_screen_keyboard(const Platform& platform, const OnScreenKeyboard& keyboard) {
    const bool enabled = area_enabled();
    const KeyboardGeometry geometry = keyboard_geometry(keyboard.layout, ImGui::GetContentRegionAvail().x);
    // Read before the Dummy moves the cursor below the keyboard; all the caps are placed from
    // here.
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(geometry.width, geometry.height));
    const ImGuiID base = ImGui::GetID(keyboard.id);
    const ThemePalette p = current_palette();
    ImDrawList& painter = *ImGui::GetWindowDrawList();

    std::optional<ClickedCap> clicked;
    for (const PlacedCap& cap : geometry.caps) {
        const std::optional<VirtualKey> key = key_cap_code(platform, cap.cap);
        if (!key) continue; // a scan code this layout does not map keeps its space empty
        const ImRect rect = placed(origin, cap.rect);
        // Built from the place and not from the key, so two caps that give the same key still have
        // their own identifiers.
        const ImGuiID id = combine_id(combine_id(base, static_cast<int>(cap.row)), cap.id_x);
        const Response response = sense_rect(id, rect, enabled);
        const KeyCapLook look =
            keyboard.look({*key, keyboard.matches(keyboard.highlighted, *key), response.hovered, enabled});
        painter.AddRectFilled(rect.Min, rect.Max, look.fill.packed(), 4);
        painter.AddRect(rect.Min, rect.Max, p.border.packed(), 4, 0, 1);
        if (look.inner_outline) {
            const ImVec2 inset(kCapOutlineInset + kCapOutlineWidth / 2, kCapOutlineInset + kCapOutlineWidth / 2);
            painter.AddRect(rect.Min + inset, rect.Max - inset, look.inner_outline->packed(), kCapOutlineRounding, 0,
                            kCapOutlineWidth);
        }
        const std::string label = key_cap_label(platform, *key);
        paint_cap_label(painter, rect, label, look.label);
        report_item(id, label);
        // The loop goes on after a click so that the remaining caps are still drawn.
        if (response.clicked) clicked = ClickedCap{cap.cap, *key};
    }
    draw_keypad_toggle(base, placed(origin, geometry.numpad_toggle), geometry.key_height);
    return clicked;
}

} // namespace pentilay
