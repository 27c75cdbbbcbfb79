// Framed panels, labels, links and button rows of the dialog bodies.

#include "app/dialogs/dialog_parts.h"

#include "app/icons.h"
#include "app/item_hooks.h"
#include "app/widget_support.h"
#include "lang/tr.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace pentilay {

using namespace widget_support;

namespace {

constexpr float panel_margin = 10;
constexpr float panel_radius = 5;

// What end_framed_panel needs of its begin. The fill goes behind content already drawn:
// the content is drawn on a second channel of the window's draw list, with a splitter
// of the panel's own so that panels may hold widgets that split channels themselves.
struct OpenPanel {
    // The panel's outer corner, taken before the margin is added; the end measures and draws from
    // it.
    ImVec2 origin;
    float width = 0;
    ImDrawList* painter = nullptr;
    // Held by pointer, so when the stack grows only the pointer moves and the splitter stays where
    // it is.
    std::unique_ptr<ImDrawListSplitter> splitter;
};

std::vector<OpenPanel>& open_panels() {
    thread_local std::vector<OpenPanel> panels;
    return panels;
}

} // namespace

// Opens a panel whose frame is painted only by end_framed_panel, when the content's size is known.
// Panels may nest, and each begin needs its end on the same thread.
void begin_framed_panel(float width) {
    if (!std::isfinite(width)) width = width_here();
    OpenPanel panel{ImGui::GetCursorScreenPos(), width, ImGui::GetWindowDrawList(),
                    std::make_unique<ImDrawListSplitter>()};
    panel.splitter->Split(panel.painter, 2);
    // Channel 1 is merged after channel 0, so the fill added later on channel 0 still lies under
    // the content.
    panel.splitter->SetCurrentChannel(panel.painter, 1);
    ImGui::SetCursorScreenPos(panel.origin + ImVec2(panel_margin, panel_margin));
    open_panels().push_back(std::move(panel));
    // Gets the full width, as it takes off 20 itself: two margins of 10.
    begin_content_frame(width);
}

void end_framed_panel() {
    end_content_frame();
    // Moved out before the pop, which would otherwise destroy the splitter that Merge still needs.
    OpenPanel panel = std::move(open_panels().back());
    open_panels().pop_back();
    // Never narrower than what it holds: a control wider than the inside keeps its margin.
    const ImVec2 content_end = ImGui::GetItemRectMax();
    // A panel 300 wide at x 100 with content reaching 395 ends at max(400, 395 + 10) = 405.
    const float right = std::max(panel.origin.x + panel.width, content_end.x + panel_margin);
    const ImRect rect(panel.origin, ImVec2(right, content_end.y + panel_margin));
    panel.splitter->SetCurrentChannel(panel.painter, 0);
    const ThemePalette p = current_palette();
    panel.painter->AddRectFilled(rect.Min, rect.Max, p.surface.packed(), panel_radius);
    panel.painter->AddRect(rect.Min, rect.Max, p.border.packed(), panel_radius);
    // Joins the channels again, so it must follow both the fill and the border.
    panel.splitter->Merge(panel.painter);
    // Back to the corner, so that the Dummy makes the whole panel, margins included, one item of
    // the layout.
    ImGui::SetCursorScreenPos(panel.origin);
    ImGui::Dummy(rect.GetSize());
}

// The 20 cancels what begin_content_frame takes off, so the text gets exactly this width; an
// infinite width stays infinite.
void begin_dialog_body(float width) { begin_content_frame(width + 20); }
void end_dialog_body() { end_content_frame(); }

// Moves the cursor without adding an item, so no item spacing comes on top.
void vertical_space(float points) { ImGui::SetCursorPosY(ImGui::GetCursorPosY() + points); }

void section_heading(std::string_view text) {
    dialog_text(text, TextFont{FontFamily::Bold, 14}, current_palette().text);
}

Response dialog_text(std::string_view text, TextFont font, Color colour) {
    return text_item(text, {.font = font, .colour = colour, .wrap = width_here(), .salt = "dialog-text"});
}

// The text is measured first to get the clickable area; the underline and the hand cursor appear
// only under the pointer.
Response link_label(std::string_view text, float points) {
    const TextFont font{FontFamily::Proportional, points};
    const ImVec2 size = measure_text(font, text);
    const ImGuiID id = next_auto_id("link");
    const Response response = sense_item(id, size, area_enabled());
    if (ImGui::IsItemVisible()) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const Color colour = current_visuals().hyperlink;
        paint_text(painter, response.min, font, colour, text);
        if (response.hovered) {
            ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
            // Stroked half a point below what it is given: the last whole row of the text.
            const float y = std::floor(response.max.y) - 1;
            painter.AddLine(ImVec2(response.min.x, y), ImVec2(response.max.x, y), colour.packed(), 1);
        }
    }
    report_item(id, text);
    return response;
}

Response trash_button(float side, Color colour, std::string_view tooltip) {
    const ThemePalette p = current_palette();
    const ImGuiID id = next_auto_id("trash");
    const Response response = sense_item(id, ImVec2(side, side), area_enabled());
    if (ImGui::IsItemVisible()) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        if (response.hovered) painter.AddRectFilled(response.min, response.max, p.bg_shade.packed(), 4);
        paint_icon(painter, rect_of(response).GetCenter(), 16, IconKind::Trash, response.hovered ? danger_red : colour);
    }
    // The button shows no text, so the tooltip is what gets reported for it.
    report_item(id, tooltip);
    hover_tooltip(response, tooltip);
    return response;
}

// Buttons are placed from right to left: right_ begins at the row's right end and then holds the
// left edge of the button placed last.
ButtonRow::ButtonRow(float width, float height)
    : origin_(ImGui::GetCursorScreenPos()), width_(std::isfinite(width) ? width : width_here()), height_(height),
      right_(origin_.x + width_) {}

void ButtonRow::place(ImVec2 size, float gap) {
    // The first button gets no gap. In a row 300 wide from x 0, a button of 80 starts at 220; the
    // next, 60 wide with a gap of 8, starts at 152.
    if (right_ < origin_.x + width_) right_ -= gap;
    right_ -= size.x;
    // Centred in the row's height and rounded down: a button 25 high in a row of 30 sits 2 lower.
    ImGui::SetCursorScreenPos(ImVec2(right_, origin_.y + std::floor((height_ - size.y) / 2)));
}

void ButtonRow::place(std::string_view label, ImVec2 minimum) { place(dialog_button_size(label, minimum)); }

void ButtonRow::end() {
    // The row takes its full width and height in the layout, whatever was placed in it.
    ImGui::SetCursorScreenPos(origin_);
    ImGui::Dummy(ImVec2(width_, height_));
}

void close_row(bool& close) {
    ButtonRow row;
    row.place(tr("Close"));
    modal_close_button(close);
    row.end();
}

} // namespace pentilay
