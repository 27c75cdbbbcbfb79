// The frames of the modal windows: the title bar over the content, the content frame
// of dialog bodies, and the message window.

#include "app/dialogs/dialog_parts.h"
#include "app/item_hooks.h"
#include "app/widget_support.h"
#include "lang/tr.h"

#include <cmath>
#include <vector>

namespace pentilay {

using namespace widget_support;

namespace {

constexpr float title_bar_height = 40;
// The gap on all four sides of the content; draw_dialog takes two of them, 36, off the window's
// width for the content.
constexpr float modal_margin = 18;
constexpr TextFont title_font{FontFamily::Bold, 15};

// What end_modal_title_bar needs of its begin (modal frames may nest: a notice over a
// dialog).
struct OpenModalFrame {
    ImVec2 origin;
    float width = 0;
};

// A stack, because the frame opened last is closed first; each thread has its own.
std::vector<OpenModalFrame>& open_modal_frames() {
    thread_local std::vector<OpenModalFrame> frames;
    return frames;
}

void paint_close_cross(ImDrawList& painter, ImVec2 centre, Color colour) {
    painter.AddLine(ImVec2(centre.x - 5, centre.y - 5), ImVec2(centre.x + 5, centre.y + 5), colour.packed(), 1.4f);
    painter.AddLine(ImVec2(centre.x - 5, centre.y + 5), ImVec2(centre.x + 5, centre.y - 5), colour.packed(), 1.4f);
}

} // namespace

// Reserves and paints the bar, then opens the group that collects the content. The style variable,
// the group and the stack entry stay open until end_modal_title_bar, so each begin needs exactly
// one end.
void begin_modal_title_bar(const ModalTitleBar& bar) {
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 6));
    const float width = std::max(ImGui::GetContentRegionAvail().x, bar.content_width);
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImRect rect(origin, origin + ImVec2(width, title_bar_height));
    // Moves the layout on by the bar's size even when ItemAdd finds the bar clipped and nothing is
    // painted.
    ImGui::ItemSize(rect.GetSize());
    const ImGuiID title_id = text_id("modal-title", bar.salt);
    if (ImGui::ItemAdd(rect, title_id)) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        const float centre_y = rect.GetCenter().y;
        painter.AddRectFilled(rect.Min, rect.Max, bar.fill.packed(), 8, ImDrawFlags_RoundCornersTop);
        paint_icon(painter, ImVec2(rect.Min.x + 20, centre_y), 18, bar.icon, readable_text_color(bar.accent, bar.fill));
        paint_label(painter, rect.Min.x + 38, centre_y, title_font, bar.title_colour, bar.title);
        // AddLine strokes half a point below what it is given: the bar's last row.
        painter.AddLine(ImVec2(rect.Min.x, rect.Max.y - 1), ImVec2(rect.Max.x, rect.Max.y - 1), bar.border.packed(), 1);
    }
    report_item(title_id, bar.title);

    // The button is a square of 28 in the bar of 40: it leaves 8 free on its right (22 - 14) and 6
    // above and below (20 - 14).
    const ImVec2 close_centre(rect.Max.x - 22, rect.GetCenter().y);
    const ImRect close(close_centre - ImVec2(14, 14), close_centre + ImVec2(14, 14));
    const ImGuiID close_id = text_id("modal-x", bar.salt);
    const Response response = sense_rect(close_id, close, area_enabled());
    if (ImGui::IsItemVisible()) {
        ImDrawList& painter = *ImGui::GetWindowDrawList();
        if (response.hovered) painter.AddRectFilled(close.Min, close.Max, bar.close_hover.packed(), 4);
        paint_close_cross(painter, close_centre, response.hovered ? danger_red : bar.title_colour);
    }
    report_item(close_id, "\xC3\x97"); // what it shows: a cross
    // Set but not cleared here, so the caller must start it at false.
    if (response.clicked && bar.close) *bar.close = true;

    open_modal_frames().push_back({origin, width});
    // The group opened at this point keeps later rows at the indented left edge and measures how
    // far the content reaches.
    ImGui::SetCursorScreenPos(ImVec2(origin.x + modal_margin, rect.Max.y + modal_margin));
    ImGui::BeginGroup();
}

void end_modal_title_bar() {
    // Must come first: it makes the group the last item, whose rectangle is read below.
    ImGui::EndGroup();
    const OpenModalFrame frame = open_modal_frames().back();
    open_modal_frames().pop_back();
    // The bottom margin, and the right one when the content is wider than the bar.
    const ImVec2 content_end = ImGui::GetItemRectMax();
    ImGui::SetCursorScreenPos(ImVec2(frame.origin.x, content_end.y));
    // With a bar 400 wide starting at x 100 and content ending at 520, the width is max(400, 520 +
    // 18 - 100) = 438.
    ImGui::Dummy(ImVec2(std::max(frame.width, content_end.x + modal_margin - frame.origin.x), modal_margin));
    ImGui::PopStyleVar();
}

// A finite width counts 10 on either side, so 300 leaves 280 for the content; a width that is not
// finite takes the space available.
void begin_content_frame(float width) {
    const float inner = std::isfinite(width) ? width - 20 : ImGui::GetContentRegionAvail().x;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 4));
    ImGui::BeginGroup();
    ImGuiWindow& window = *ImGui::GetCurrentWindow();
    // Claims the full inner width, so the group is that wide even around narrower content. It has
    // to follow BeginGroup, which resets this maximum.
    window.DC.CursorMaxPos.x = std::max(window.DC.CursorMaxPos.x, window.DC.CursorPos.x + inner);
    // Wrap positions are counted in window coordinates, hence GetCursorPosX and not the screen
    // position.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + inner);
}

// Undoes the begin in reverse order. The closed group is then the last item, which
// end_framed_panel relies on for its size.
void end_content_frame() {
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::PopStyleVar();
}

void draw_message_window(std::string_view message, float width, bool& closed) {
    const ThemePalette p = current_palette();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // Measured at the same wrap width as it is painted, so the reserved height fits the wrapped
    // lines.
    const ImVec2 size = measure_text(body_font, message, width);
    ImGui::ItemSize(size);
    const ImGuiID id = next_auto_id("message");
    if (ImGui::ItemAdd(ImRect(at, at + size), id)) paint_text(*ImGui::GetWindowDrawList(), at, body_font, p.text, message, width);
    report_item(id, message);
    ImGui::SetCursorScreenPos(ImVec2(at.x, ImGui::GetCursorScreenPos().y + 12));
    const std::string_view ok = tr("OK");
    ButtonRow row(width);
    // Moves the cursor to the button's place, so it must come right before the button is drawn.
    row.place(ok);
    if (dialog_button(ok).clicked) closed = true;
    row.end();
}

} // namespace pentilay
