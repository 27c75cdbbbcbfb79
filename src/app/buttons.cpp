// Check boxes, radio buttons, list rows, dialog buttons, hints and tooltips.

#include "app/item_hooks.h"
#include "app/widget_support.h"
#include "lang/tr.h"

#include <cmath>

namespace pentilay {

using namespace widget_support;

// The item is 26 wider than its text: the box takes 16, the text starts at 25, and 1 is left over.
// A label 40 wide gives an item 66 wide. Without a label it is 18 wide, just enough for the box.
Response checkbox(std::string_view label, bool& ticked) {
    const ThemePalette p = current_palette();
    const bool enabled = area_enabled();
    const ImGuiID id = next_auto_id("checkbox");
    const ImVec2 size = label.empty() ? ImVec2(18, 24) : ImVec2(measure_text(body_font, label).x + 26, 24);
    Response response = sense_item(id, size, enabled);
    // Toggled before the painting and the report below, so both show the new state in the frame of
    // the click.
    if (response.clicked) {
        ticked = !ticked;
        response.changed = true;
        ImGui::MarkItemEdited(id);
    }
    // Only the painting is skipped for an item scrolled out of view; its space, its id and its
    // report stay the same.
    if (ImGui::IsItemVisible()) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const float centre_y = (response.min.y + response.max.y) / 2;
        const ImRect box(response.min.x, centre_y - 8, response.min.x + 16, centre_y + 8);
        if (ticked) {
            // The tick is drawn as an open line of three points inside the 16 by 16 box. From the
            // box's top left corner they are (3.8, 8.2), (6.8, 12) and (12.4, 4.2): down to the
            // low point, then up to the right.
            painter.AddRectFilled(box.Min, box.Max, (enabled ? p.accent : p.text_disabled).packed(), 3);
            const ImVec2 tick[] = {ImVec2(box.Min.x + 3.8f, box.GetCenter().y + 0.2f), ImVec2(box.Min.x + 6.8f, box.Max.y - 4),
                                   ImVec2(box.Max.x - 3.6f, box.Min.y + 4.2f)};
            painter.AddPolyline(tick, 3, white.packed(), ImDrawFlags_None, 1.8f);
        } else {
            painter.AddRectFilled(box.Min, box.Max, p.surface.packed(), 3);
            painter.AddRect(box.Min, box.Max, (enabled && response.hovered ? p.accent : p.control_border).packed(), 3);
        }
        paint_label(painter, response.min.x + 25, centre_y, body_font, enabled ? p.text : p.text_disabled, label);
    }
    report_item(id, label, ImGuiItemStatusFlags_Checkable | (ticked ? ImGuiItemStatusFlags_Checked : 0));
    return response;
}

// Takes the selection by value and never changes it: the caller reads `clicked` from the response
// and passes the new selection in, which keeps a group of buttons exclusive.
Response radio_button(std::string_view label, bool selected) {
    const ThemePalette p = current_palette();
    const ImGuiID id = next_auto_id("radio");
    const Response response = sense_item(id, ImVec2(measure_text(body_font, label).x + 26, 26), area_enabled());
    if (ImGui::IsItemVisible()) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const ImVec2 centre(response.min.x + 8, (response.min.y + response.max.y) / 2);
        if (selected) {
            painter.AddCircleFilled(centre, 8, p.accent.packed());
            painter.AddCircleFilled(centre, 3.6f, white.packed());
        } else {
            painter.AddCircleFilled(centre, 8, p.surface.packed());
            painter.AddCircle(centre, 7.5f, (response.hovered ? p.accent : p.control_border).packed(), 0, 1);
        }
        paint_label(painter, response.min.x + 25, centre.y, body_font, p.text, label);
    }
    report_item(id, label, ImGuiItemStatusFlags_Checkable | (selected ? ImGuiItemStatusFlags_Checked : 0));
    return response;
}

Response list_button(std::string_view label, bool selected, float width) {
    const ThemePalette p = current_palette();
    const ImGuiID id = next_auto_id("list-row");
    // An infinite or NaN width stands for "fill the row" and becomes the width left in the content
    // region; it has to be replaced before the item is sized.
    if (!std::isfinite(width)) width = ImGui::GetContentRegionAvail().x;
    const Response response = sense_item(id, ImVec2(width, 32), area_enabled());
    if (ImGui::IsItemVisible()) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        // Selection wins over hovering, so a selected row keeps its tint under the pointer.
        const Color fill = selected ? mix_color(p.surface, p.accent, 0.10f) : response.hovered ? p.accent_tint_faint : p.surface;
        const Color border = selected ? p.accent : mix_color(p.surface, p.text, 0.25f);
        painter.AddRectFilled(response.min, response.max, fill.packed(), 4);
        painter.AddRect(response.min, response.max, border.packed(), 4);
        const ImVec2 text = measure_text(body_font, label);
        // Centres the text on both axes. In a row from x 10 to 210, a text 60 wide starts at (10 +
        // 210 - 60) / 2 = 80 and ends at 140. A text wider than the row sticks out equally on both
        // sides.
        const ImVec2 at((response.min.x + response.max.x - text.x) / 2, (response.min.y + response.max.y - text.y) / 2);
        paint_text(painter, at, body_font, selected ? p.accent : p.text, label);
    }
    report_item(id, label, ImGuiItemStatusFlags_Checkable | (selected ? ImGuiItemStatusFlags_Checked : 0));
    return response;
}

Response dialog_button(std::string_view label, DialogButtonKind kind, ImVec2 minimum) {
    const ThemePalette p = current_palette();
    // The size is settled before the enabled test, so a button keeps its place when it is
    // disabled.
    FramedButton look{.salt = "dialog-button", .size = dialog_button_size(label, minimum)};
    // Disabled buttons of every kind share the default look; the colours below apply only while
    // the area is enabled.
    if (!area_enabled()) return framed_button(label, look);
    switch (kind) {
    case DialogButtonKind::Standard: break;
    case DialogButtonKind::Primary:
    case DialogButtonKind::Success:
        look.fill = kind == DialogButtonKind::Primary ? p.accent : success_green;
        look.darker_when_held = true;
        look.outline = ButtonOutline::Fill;
        look.ink = white;
        break;
    // Only the text colour changes here; fill and outline stay those of a standard button. The
    // colour is worked out from the accent and the control colour it is drawn on.
    case DialogButtonKind::Accent: look.ink = readable_text_color(p.accent, p.control); break;
    }
    return framed_button(label, look);
}

// Only ever sets the flag, never clears it, so a close asked for elsewhere in the same frame
// survives.
void modal_close_button(bool& close) {
    if (dialog_button(tr("Close")).clicked) close = true;
}

void hint_label(std::string_view text) {
    // With help texts off nothing is submitted, not even the gap of 4 above the text, so a hidden
    // hint takes no room. Relaxed order is enough because no other data is read on the strength of
    // this flag.
    if (!show_help_texts.load(std::memory_order_relaxed)) return;
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 4);
    text_item(text, {.font = {FontFamily::Proportional, 13},
                     .colour = current_palette().text_secondary,
                     .wrap = width_here(),
                     .salt = "hint"});
}

void hover_tooltip(const Response& response, std::string_view text) {
    if (!response.hovered || text.empty()) return;
    ImGui::BeginTooltip();
    // Passed as a begin and end pair, since a string_view need not end in a zero, and drawn
    // unformatted, so a percent sign in the text stays as it is.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    ImGui::EndTooltip();
}

} // namespace pentilay
