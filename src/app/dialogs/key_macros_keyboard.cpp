// The key-macros window's on-screen keyboard ("kmkbd") and its colour legend.
//
// The Key form's keyboard (editor/on_screen_keyboard.h) with the window's own
// identifier, comparison, colours and click rule (key_macros_rules.h).

#include "app/dialogs/key_macros_window.h"
#include "app/editor/on_screen_keyboard.h"
#include "app/keyboard_layout.h"
#include "app/numpad_state.h"
#include "app/widget_support.h"
#include "lang/tr.h"

namespace pentilay {

using namespace widget_support;

namespace {

// Every enumerator returns inside the switch, which has no default label, so a compiler can warn
// when a new CapFill has no colour here.
Color fill_colour(CapFill fill, const ThemePalette& p) {
    switch (fill) {
    case CapFill::Accent: return p.accent;
    case CapFill::KeyMacroGreen: return success_green;
    case CapFill::Control: return p.control;
    case CapFill::ControlHovered: return p.accent_tint_light;
    }
    // Reached only by a value that is not one of the enumerators; the cap is then painted like a
    // plain control.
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

void legend_entry(Color colour, std::string_view text) {
    const ThemePalette p = current_palette();
    const TextFont font{FontFamily::Proportional, 13};
    const ImVec2 text_size = measure_text(font, text);
    // A 14-point swatch, a gap of 6, then the text: a text 80 wide and 16 high gives a box of 100
    // by 16, with the text starting at 20.
    const ImVec2 size(14 + 6 + text_size.x, std::max(14.0f, text_size.y));
    const Response entry = text_item(text, {.font = font,
                                            .colour = p.text_secondary,
                                            .box = size,
                                            .offset = ImVec2(20, size.y / 2 - text_size.y / 2),
                                            .salt = "legend"});
    // The item has already taken its space in the layout, so leaving here skips only the painting
    // of the swatch.
    if (!ImGui::IsItemVisible()) return;
    // The swatch is centred on the box: with a box 18 high it runs from 2 to 16 below the top.
    const float centre_y = entry.min.y + size.y / 2;
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(entry.min.x, centre_y - 7), ImVec2(entry.min.x + 14, centre_y + 7),
                                              colour.packed(), 3);
}

} // namespace

void draw_key_macro_keyboard(const Platform& platform, std::span<const VirtualKey> keys_with_macro,
                             KeyList& selection, KeyMacrosNotice& message) {
    const ThemePalette p = current_palette();
    // Captures the palette, the selection and the macro keys by reference, so it may be used only
    // while this function runs.
    const auto look = [&](const KeyCapState& cap) {
        const KeyCapStyle style = key_cap_style(cap.key, selection, keys_with_macro, cap.hovered, cap.enabled);
        return KeyCapLook{fill_colour(style.fill, p), label_colour(style.label, p),
                          style.green_outline ? std::optional<Color>(success_green) : std::nullopt};
    };
    const std::optional<ClickedCap> clicked = draw_on_screen_keyboard(
        platform, {.id = "kmkbd",
                   .layout = keyboard_layout(numpad_shown.load()),
                   .highlighted = selection,
                   .matches = [](std::span<const VirtualKey> keys, VirtualKey cap) { return cap_in_selection(cap, keys); },
                   .look = look});
    // The click is applied once the whole keyboard is drawn, so all its caps show one and the same
    // selection; the new colours come with the next frame.
    if (clicked) click_key_cap(selection, message, clicked->key);
}

void draw_key_legend() {
    // SameLine takes its gap from the horizontal item spacing, so 10 separates the two entries;
    // the vertical spacing is kept.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10, ImGui::GetStyle().ItemSpacing.y));
    legend_entry(success_green, tr("key with a macro"));
    ImGui::SameLine();
    legend_entry(current_palette().accent, tr("selected"));
    ImGui::PopStyleVar();
}

} // namespace pentilay
