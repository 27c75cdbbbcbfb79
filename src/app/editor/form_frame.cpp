/*
 * Draws headings, labels and framed panels on ImGui's low-level item calls. A text measures
 * itself, reserves that size in the layout, is painted if its item is visible, and is reported to
 * the item hooks either way. A panel is drawn in two halves around its content: the first moves
 * the window's right edges in and sends the content to the upper of two draw channels, the second
 * restores the edges, finds the content's bottom and paints the background on the lower channel.
 * Both halves work on the last entry of one static list, so each begin needs its end.
 */
#include "app/editor/form_frame.h"

#include "app/item_hooks.h"
#include "app/theme.h"
#include "app/widget_support.h"
#include "app/widgets.h"

#include <imgui_internal.h>

#include <algorithm>
#include <vector>

namespace pentilay {

using namespace widget_support;

namespace {

constexpr float panel_margin = 10;

// The panels being drawn, innermost last: the fill goes under the content once its
// height is known, so the content is drawn on a channel above it.
struct OpenPanel {
    ImDrawListSplitter splitter;
    ImVec2 start;
    float width = 0;
    float content_right = 0; // the window's, given back at the end
    float work_right = 0;
};
std::vector<OpenPanel>& open_panels() {
    static std::vector<OpenPanel> panels;
    return panels;
}

} // namespace

void form_heading(std::string_view text, float size) {
    const ThemePalette p = current_palette();
    const TextFont font{FontFamily::Bold, size};
    // Kept at 1 or more because a wrap of 0 is what form_text passes for a single unwrapped line.
    const float wrap = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    const ImVec2 extent = measure_text(font, text, wrap);
    // Read before ItemSize, which moves the cursor on to the next line.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(extent);
    const ImGuiID id = next_auto_id("heading");
    if (ImGui::ItemAdd(ImRect(at, at + extent), id)) paint_text(*ImGui::GetWindowDrawList(), at, font, p.text, text, wrap);
    report_item(id, text);
}

void form_label(std::string_view text, float row_height) {
    form_text(text, body_font, current_palette().text, row_height);
}

void form_text(std::string_view text, TextFont font, Color colour, float row_height) {
    // A row height asks for one line, so wrapping is turned off with 0.
    const float wrap = row_height > 0 ? 0 : std::max(1.0f, ImGui::GetContentRegionAvail().x);
    const ImVec2 extent = measure_text(font, text, wrap);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // A text taller than its row makes the item grow. A text 18 high in a row of 28 is painted 5
    // lower; one 30 high gives a 30 high item and no shift.
    const ImVec2 size(extent.x, std::max(extent.y, row_height));
    ImGui::ItemSize(size);
    const ImGuiID id = next_auto_id("label");
    if (ImGui::ItemAdd(ImRect(at, at + size), id))
        paint_text(*ImGui::GetWindowDrawList(), ImVec2(at.x, at.y + (size.y - extent.y) / 2), font, colour, text, wrap);
    report_item(id, text);
}

void begin_framed_panel() {
    OpenPanel& panel = open_panels().emplace_back();
    panel.start = ImGui::GetCursorScreenPos();
    // The smallest width is 21: two margins of 10 and 1 left for the content.
    panel.width = std::max(2 * panel_margin + 1, ImGui::GetContentRegionAvail().x);
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    panel.splitter.Split(&painter, 2);
    panel.splitter.SetCurrentChannel(&painter, 1);
    // The group makes the panel one item, so a SameLine after it lands beside the whole panel.
    ImGui::BeginGroup();
    ImGui::SetCursorScreenPos(ImVec2(panel.start.x + panel_margin, panel.start.y + panel_margin));
    // What the content measures as the available width ends at the panel's margin.
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    panel.content_right = window.ContentRegionRect.Max.x;
    panel.work_right = window.WorkRect.Max.x;
    // Both edges move because ImGui measures with either of them. A panel that starts at x 100 and
    // is 300 wide ends its content at 390.
    window.ContentRegionRect.Max.x = window.WorkRect.Max.x = panel.start.x + panel.width - panel_margin;
    begin_content_frame(panel.width);
}

void end_framed_panel() {
    end_content_frame();
    OpenPanel& panel = open_panels().back();
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    window.ContentRegionRect.Max.x = panel.content_right;
    window.WorkRect.Max.x = panel.work_right;
    // The last item's rectangle gives the bottom, so no other item may be submitted between
    // end_content_frame and this read.
    const float bottom = ImGui::GetItemRectMax().y + panel_margin;
    ImGui::SetCursorScreenPos(ImVec2(panel.start.x, bottom));
    // An item of no height at the bottom stretches the group to the panel's full width and lower
    // margin.
    ImGui::Dummy(ImVec2(panel.width, 0));
    ImGui::EndGroup();
    ImDrawList& painter = *ImGui::GetWindowDrawList();
    panel.splitter.SetCurrentChannel(&painter, 0);
    const ThemePalette p = current_palette();
    const ImVec2 max(panel.start.x + panel.width, bottom);
    painter.AddRectFilled(panel.start, max, p.surface.packed(), 5);
    painter.AddRect(panel.start, max, p.border.packed(), 5);
    // Merging puts channel 0 before channel 1 in the draw list, which is what leaves the fill
    // under the content.
    panel.splitter.Merge(&painter);
    // Done last, as `panel` refers to the entry that is removed here.
    open_panels().pop_back();
}

} // namespace pentilay
