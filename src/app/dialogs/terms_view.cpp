/*
 * Draws the terms as a framed box around a scroll area that shrinks to its text. The box calls the
 * scroll area, which calls the text drawing. The measured text height passes from one frame to the
 * next through ImGui's state storage.
 */
#include "app/dialogs/terms_view.h"

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/terms_text.h"
#include "app/widget_support.h"

#include <imgui_internal.h>

#include <algorithm>

namespace pentilay {

void draw_terms_text() {
    const ThemePalette p = current_palette();
    bool first = true;
    for (const TermsParagraph& paragraph : split_terms(current_terms())) {
        const TextFont heading{FontFamily::Bold, first ? 15.0f : 14.0f};
        dialog_text(paragraph.heading, heading, p.text);
        if (!paragraph.body.empty()) dialog_text(paragraph.body, TextFont{FontFamily::Proportional, 14}, p.text_secondary);
        vertical_space(6);
        first = false;
    }
}

void draw_terms_text_view(float max_height) {
    // The area is as high as its text was in the last frame, up to `max_height`.
    ImGuiStorage& memory = *ImGui::GetStateStorage();
    const ImGuiID height_key = ImGui::GetID("terms-text-height");
    // Nothing is stored in the first frame, so it takes max_height. With a limit of 400, a text of
    // 250 is drawn 400 high once and then 250; a text of 900 stays at 400 and scrolls.
    const float height = std::min(max_height, memory.GetFloat(height_key, max_height));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild("terms-text", ImVec2(widget_support::width_here(), height), false);
    ImGui::PushTextWrapPos(ImGui::GetContentRegionAvail().x);
    draw_terms_text();
    ImGui::PopTextWrapPos();
    // The cursor position includes the scroll offset, so this is the whole text's height wherever
    // the user has scrolled.
    const float content = ImGui::GetCursorPosY();
    ImGui::EndChild();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    memory.SetFloat(height_key, content);
}

void boxed_frame(float max_height) {
    framed_panel(no_width, [&] { draw_terms_text_view(max_height); });
}

} // namespace pentilay
