/*
 * Gives the program's own widgets their identifiers, hit testing and common drawing on top of Dear
 * ImGui's internal item functions. A widget takes an identifier, reserves its room in the layout,
 * registers its rectangle, paints if it is visible and reports itself to the item hooks. Automatic
 * identifiers count the calls per salt in the window's StateStorage, so widgets sharing a salt
 * must come in the same order each frame to keep theirs.
 */
#include "app/widget_support.h"

#include "app/item_hooks.h"

#include <algorithm>

namespace pentilay::widget_support {

ImGuiID next_auto_id(std::string_view salt) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // Seeded with the top of the ID stack, so the same salt under another pushed ID counts
    // separately.
    const ImGuiID salted = ImHashData(salt.data(), salt.size(), window->IDStack.back());
    ImGuiStorage& storage = window->StateStorage;
    const ImGuiID frame_key = ImHashStr("#frame", 0, salted), count_key = ImHashStr("#count", 0, salted);
    const int frame = ImGui::GetFrameCount();
    // The first call with this salt in a frame restarts the count, so the third widget gets index
    // 2 in every frame. If an earlier one is left out, those after it take over other identifiers
    // and the state tied to them.
    if (storage.GetInt(frame_key, -1) != frame) {
        storage.SetInt(frame_key, frame);
        storage.SetInt(count_key, 0);
    }
    const int index = storage.GetInt(count_key, 0);
    storage.SetInt(count_key, index + 1);
    return ImHashData(&index, sizeof(index), salted);
}

// Depends on the text and not on the call order, so it survives reordering; equal texts with the
// same salt and ID scope share one identifier.
ImGuiID text_id(std::string_view salt, std::string_view text) {
    const ImGuiID salted = ImHashData(salt.data(), salt.size(), ImGui::GetCurrentWindow()->IDStack.back());
    return ImHashData(text.data(), text.size(), salted);
}

ImGuiID combine_id(ImGuiID id, int value) { return ImHashData(&value, sizeof(value), id); }

bool area_enabled() { return (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) == 0; }

Response sense_rect(ImGuiID id, const ImRect& rect, bool enabled, ImGuiButtonFlags flags) {
    Response response;
    response.id = id;
    response.min = rect.Min;
    response.max = rect.Max;
    // Dear ImGui keeps an item active only while its identifier is asked for each frame;
    // ours are not made through its ID stack calls, which would do that.
    ImGui::KeepAliveID(id);
    // A clipped item ends here with its identifier and rectangle set, but no hover, hold or click.
    if (!ImGui::ItemAdd(rect, id, nullptr, enabled ? ImGuiItemFlags_None : ImGuiItemFlags_Disabled)) return response;
    bool hovered = false, held = false;
    response.clicked = ImGui::ButtonBehavior(rect, id, &hovered, &held, flags);
    response.hovered = hovered;
    response.held = held;
    const ImGuiContext& g = *GImGui;
    // True only in the frame the press begins, whereas held stays true until the release.
    response.pressed = held && g.ActiveId == id && g.ActiveIdIsJustActivated;
    return response;
}

Response sense_item(ImGuiID id, ImVec2 size, bool enabled, ImGuiButtonFlags flags) {
    // Read before ItemSize, which moves the cursor past the item.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(size);
    return sense_rect(id, ImRect(at, at + size), enabled, flags);
}

float width_here() {
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const float width = window.DC.TextWrapPos > 0
                            ? ImGui::CalcWrapWidthForPos(ImGui::GetCursorScreenPos(), window.DC.TextWrapPos)
                            : ImGui::GetContentRegionAvail().x;
    // At least 1, because a wrap width of 0 or less would turn wrapping off.
    return std::max(1.0f, width);
}

Response framed_button(std::string_view label, const FramedButton& look) {
    const ThemePalette p = current_palette();
    const bool enabled = look.enabled && area_enabled();
    const ImGuiID id = next_auto_id(look.salt);
    const ImVec2 text = measure_text(look.font, label);
    const Response response = sense_item(id, look.size, enabled);
    // Asks about the last item added, so no other item may come between sense_item and this test.
    // The report below stays outside it, so clipped buttons are reported too.
    if (ImGui::IsItemVisible()) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const WidgetVisuals& state = current_visuals().widget(widget_state(enabled, response.hovered, response.held));
        Color fill = look.fill.value_or(state.weak_fill);
        // Only a caller's own fill is shaded here, since the theme's weak_fill already differs by
        // state. Holding is tested first because a held button is usually hovered too.
        if (look.fill && look.darker_when_held && response.held) fill = mix_color(fill, black, 0.15f);
        else if (look.fill && response.hovered) fill = mix_color(fill, white, 0.12f);
        painter.AddRectFilled(response.min, response.max, fill.packed(), state.rounding);
        switch (look.outline) {
        case ButtonOutline::Theme: painter.AddRect(response.min, response.max, state.border.packed(), state.rounding); break;
        case ButtonOutline::Fill: painter.AddRect(response.min, response.max, fill.packed(), state.rounding); break;
        case ButtonOutline::None: break;
        }
        const ImVec2 at((response.min.x + response.max.x - text.x) / 2, (response.min.y + response.max.y - text.y) / 2);
        paint_text(painter, at, look.font, enabled ? look.ink.value_or(p.text) : p.text_disabled, label);
    }
    report_item(id, label);
    return response;
}

ImVec2 dialog_button_size(std::string_view label, ImVec2 minimum) {
    const ImVec2 text = measure_text(button_font, label);
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    return ImVec2(std::max(minimum.x, text.x + 2 * padding.x), std::max(minimum.y, text.y + 2 * padding.y));
}

void paint_label(ImDrawList& painter, float x, float centre_y, TextFont font, Color colour, std::string_view text) {
    const ImVec2 size = measure_text(font, text);
    paint_text(painter, ImVec2(x, centre_y - size.y / 2), font, colour, text);
}

// Places the item without ItemSize, so the layout cursor stays where it is; text_item is the
// variant that advances it.
Response text_item_at(ImVec2 at, std::string_view text, const TextItem& item) {
    const ImVec2 size = item.box ? *item.box : measure_text(item.font, text, item.wrap);
    Response response;
    response.id = next_auto_id(item.salt);
    response.min = at;
    response.max = at + size;
    if (ImGui::ItemAdd(rect_of(response), response.id))
        paint_text(*ImGui::GetWindowDrawList(), at + item.offset, item.font, item.colour, text, item.wrap);
    report_item(response.id, text);
    return response;
}

Response text_item(std::string_view text, const TextItem& item) {
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size = item.box ? *item.box : measure_text(item.font, text, item.wrap);
    ImGui::ItemSize(size);
    // Passes the size on as the box, so the text isn't measured again and the item's rectangle
    // matches the room just reserved.
    return text_item_at(at, text, {item.font, item.colour, item.wrap, size, item.offset, item.salt});
}

void row_label(std::string_view text, float height, TextFont font, std::optional<Color> colour) {
    const ImVec2 size = measure_text(font, text);
    // The box takes the full row height and the offset centres the text in it: a text 14 high in a
    // row of 26 starts 13 - 7 = 6 down.
    text_item(text, {.font = font,
                     .colour = colour.value_or(current_palette().text),
                     .box = ImVec2(size.x, height),
                     .offset = ImVec2(0, height / 2 - size.y / 2)});
}

} // namespace pentilay::widget_support
