// The ribbon's large buttons, their dropdown menus, separators and group captions.

#include "app/item_hooks.h"
#include "app/ribbon_rules.h"
#include "app/widget_logic.h"
#include "app/widget_support.h"

namespace pentilay {

using namespace widget_support;

namespace {

constexpr TextFont ribbon_label_font{FontFamily::Proportional, 13};
constexpr TextFont caption_font{FontFamily::Proportional, 11};

} // namespace

Response draw_ribbon_button(const RibbonButtonLook& button) {
    const ThemePalette p = current_palette();
    // A button is live only if both its own flag and the surrounding area allow it, so a
    // BeginDisabled around it is enough to grey it.
    const bool enabled = button.enabled && area_enabled();
    const ImVec2 text = measure_text(ribbon_label_font, button.label);
    const float width = ribbon_button_width(text.x, button.has_dropdown);
    const ImGuiID id = next_auto_id("ribbon-button");
    // Sensed before anything is painted, since the colours below depend on hover and press.
    const Response response = sense_item(id, ImVec2(width, ribbon_button_height), enabled);
    if (ImGui::IsItemVisible()) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const bool danger_hot = button.danger && enabled && response.hovered;
        // The colour is adapted to the panel behind the button, so one fixed icon colour can serve
        // different palettes.
        const Color readable = readable_text_color(button.icon_colour, p.surface_low);
        Color label = enabled ? p.text : p.text_disabled;
        Color icon = readable;
        if (danger_hot) {
            // Pressing darkens the red. A danger button looks like any other until it is hovered,
            // and a disabled one does not turn red at all.
            const Color fill = response.held ? mix_color(danger_red, black, 0.15f) : danger_red;
            painter.AddRectFilled(response.min, response.max, fill.packed(), 4);
            label = icon = white;
        } else if (enabled) {
            // An open menu counts like a held button, so the button stays marked while the pointer
            // is in its menu.
            if (button.open || response.held) painter.AddRectFilled(response.min, response.max, p.accent_tint_mid.packed(), 4);
            else if (response.hovered) painter.AddRectFilled(response.min, response.max, p.accent_tint_light.packed(), 4);
        } else {
            icon = mix_color(readable, p.surface_low, 0.55f);
        }
        // The icon is 26 high around 21, so it covers 8 to 34 and stays clear of the label, which
        // starts at 40.
        paint_icon(painter, ImVec2((response.min.x + response.max.x) / 2, response.min.y + 21), 26, button.icon, icon);

        // The label and the dropdown arrow are centred together.
        const float group = text.x + (button.has_dropdown ? 10.0f : 0.0f);
        // In a button 70 wide with a label of 40 and an arrow, the group is 50 and starts at 10.
        // The arrow is then centred at 57 and ends at 60, exactly where the group does.
        const ImVec2 at(response.min.x + (width - group) / 2, response.min.y + 40);
        paint_text(painter, at, ribbon_label_font, label, button.label);
        if (button.has_dropdown) {
            const float x = at.x + text.x + 7, y = at.y + text.y / 2 + 0.5f;
            const ImVec2 chevron[] = {ImVec2(x - 3, y - 1.5f), ImVec2(x, y + 1.5f), ImVec2(x + 3, y - 1.5f)};
            painter.AddPolyline(chevron, 3, label.packed(), ImDrawFlags_None, 1.1f);
        }
    }
    // Only buttons with a menu are reported as openable. The report happens even when the painting
    // was skipped.
    const int menu_flags = button.has_dropdown ? ImGuiItemStatusFlags_Openable | (button.open ? ImGuiItemStatusFlags_Opened : 0) : 0;
    report_item(id, button.label, menu_flags);
    return response;
}

Response ribbon_button(IconKind icon, Color icon_colour, std::string_view label, bool enabled) {
    return draw_ribbon_button({icon, icon_colour, label, enabled, false, false, false});
}

// Dear ImGui closes a popup when the button goes down outside it, so the click that
// follows on the menu's own button would open the menu again. The button therefore
// remembers whether its menu was open when the press began, and such a click only
// closes.
bool begin_ribbon_dropdown(IconKind icon, Color icon_colour, std::string_view label, bool enabled) {
    // The flags are kept in the window that holds the button, since they must last from the press
    // to the release some frames later.
    ImGuiStorage& storage = ImGui::GetCurrentWindow()->StateStorage;
    const ImGuiID menu = text_id("rmenu", label);
    const ImGuiID was_open_key = combine_id(menu, 1), press_closes_key = combine_id(menu, 2);
    const bool open = ImGui::IsPopupOpen(menu, ImGuiPopupFlags_None);
    // By the time this runs, the press may already have closed the popup. The value stored at the
    // end of the last frame still tells that it was open.
    const bool was_open = open || storage.GetBool(was_open_key);

    const Response response = draw_ribbon_button({icon, icon_colour, label, enabled, true, open, false});
    if (response.pressed) storage.SetBool(press_closes_key, was_open);
    if (response.clicked) {
        if (storage.GetBool(press_closes_key)) {
            // The popup may be gone already, so closing is asked for only if it is still open.
            if (open) ImGui::ClosePopupToLevel(GImGui->BeginPopupStack.Size, true);
        } else {
            ImGui::OpenPopupEx(menu, ImGuiPopupFlags_None);
        }
        // The flag is used up by this click.
        storage.SetBool(press_closes_key, false);
    }
    // Stored after the click has been handled, so that the next frame compares with the final
    // state of this one.
    storage.SetBool(was_open_key, ImGui::IsPopupOpen(menu, ImGuiPopupFlags_None));

    // Places the menu's top left corner at the button's bottom left. It applies to the next window
    // begun, so it must precede BeginPopupEx.
    ImGui::SetNextWindowPos(ImVec2(response.min.x, response.max.y));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    // On false no popup is left open and the caller must not call end_ribbon_dropdown.
    if (!ImGui::BeginPopupEx(menu, flags)) return false;
    const ThemeVisuals& v = current_visuals();
    // The popup is the current window by now, so the shadow is fitted to it and not to the ribbon.
    paint_window_shadow(ImGui::GetCurrentWindow()->Rect(), v.popup_rounding, v.popup_shadow);
    return true;
}

void end_ribbon_dropdown() { ImGui::EndPopup(); }

void close_ribbon_menu() { ImGui::CloseCurrentPopup(); }

std::optional<std::size_t> ribbon_dropdown(IconKind icon, Color icon_colour, std::string_view label, bool enabled,
                                           std::span<const MenuRow> rows) {
    if (!begin_ribbon_dropdown(icon, icon_colour, label, enabled)) return std::nullopt;
    const std::optional<std::size_t> chosen = draw_add_action_menu(rows);
    end_ribbon_dropdown();
    return chosen;
}

std::optional<std::size_t> draw_add_action_menu(std::span<const MenuRow> rows) {
    const ThemePalette p = current_palette();
    bool any_icon = false;
    float widest = 0;
    // One pass over all rows first, because a single icon anywhere widens the whole menu.
    for (const MenuRow& row : rows) {
        any_icon = any_icon || row.icon.has_value();
        widest = std::max(widest, measure_text(body_font, row.label).x);
    }
    const float width = add_action_menu_width(widest, any_icon);

    std::optional<std::size_t> chosen;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 0));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        const ImGuiID id = next_auto_id("menu-row");
        const Response response = sense_item(id, ImVec2(width, 32), true);
        if (ImGui::IsItemVisible()) {
            ImDrawList& painter = *ImGui::GetWindowDrawList();
            const float centre_y = (response.min.y + response.max.y) / 2;
            if (response.hovered) painter.AddRectFilled(response.min, response.max, p.accent_tint_light.packed(), 4);
            if (row.icon)
                paint_icon(painter, ImVec2(response.min.x + 18, centre_y), 16, *row.icon,
                           readable_text_color(row.icon_colour, p.surface_mid));
            // The indent is chosen row by row, so a row without an icon starts at 10 even if its
            // neighbours have one.
            paint_label(painter, response.min.x + add_action_menu_label_x(row.icon.has_value()), centre_y, body_font, p.text,
                        row.label);
        }
        report_item(id, row.label);
        if (response.clicked) {
            chosen = i;
            // Called while the popup is still current. The remaining rows are drawn as usual
            // before the index is returned.
            ImGui::CloseCurrentPopup();
        }
    }
    ImGui::PopStyleVar();
    return chosen;
}

void ribbon_separator() {
    const ThemePalette p = current_palette();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(6 + 1 + 6, 80);
    // Takes up the 13 by 80 space even when the separator is out of view, so the layout does not
    // depend on clipping. Only the painting is skipped then.
    ImGui::ItemSize(size);
    if (!ImGui::ItemAdd(ImRect(at, at + size), 0)) return;
    const float x = at.x + 6; // stroked half a point right of it: the middle column
    ImGui::GetWindowDrawList()->AddLine(ImVec2(x, at.y + 4), ImVec2(x, at.y + size.y - 4), p.border.packed(), 1);
}

void ribbon_group_label(std::string_view caption, float width) {
    const ThemePalette p = current_palette();
    const ImGuiID id = next_auto_id("group-label");
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImRect rect(at, at + ImVec2(width, 14));
    ImGui::ItemSize(rect.GetSize());
    if (ImGui::ItemAdd(rect, id)) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        // Stroked half a point below what it is given: the caption's top row.
        painter.AddLine(ImVec2(rect.Min.x + 4, rect.Min.y), ImVec2(rect.Max.x - 4, rect.Min.y), p.border.packed(), 1);
        const ImVec2 text = measure_text(caption_font, caption);
        // The text is centred 8 below the top, one more than half of the 14, because the line
        // takes the top row.
        paint_text(painter, ImVec2(rect.GetCenter().x - text.x / 2, rect.Min.y + 8 - text.y / 2), caption_font,
                   p.text_secondary, caption);
    }
    report_item(id, caption);
}

void pad_ribbon_group() {
    const ImGuiContext& g = *GImGui;
    if (g.GroupStack.empty()) return; // only inside a group: its content is what is measured
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    // Height from where the group began down to its lowest item so far.
    const float content = window.DC.CursorMaxPos.y - g.GroupStack.back().BackupCursorPos.y;
    // The current spacing is passed along because ImGui has already put it after the last row, and
    // the padding has to allow for it.
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + ribbon_group_padding(content, ImGui::GetStyle().ItemSpacing.y));
}

} // namespace pentilay
