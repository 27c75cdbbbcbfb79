// The Language window's content: the installed languages with their radios and remove
// buttons, the built-in ones to install, the import of pack files and the report line.

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/window_contents.h"
#include "app/fonts.h"
#include "app/widget_support.h"
#include "lang/tr.h"

#include <algorithm>

namespace pentilay {
namespace {

using widget_support::width_here;

// Also the least height of an installed language's row, so the button fits in it.
constexpr float trash_side = 26;
constexpr float available_row_height = 38; // the 30-high button with 4 above and below
// Room for six rows, 6 × 38 = 228; a seventh makes the list scroll.
constexpr float available_list_height = 230;

// At the right end of the row just drawn, `right` being the row's right edge.
void draw_language_row_tail(const LanguageEntry& entry, const LanguageWindowView& input, float right,
                            LanguageWindowRequests& result) {
    // These are the bounds of the last item, the radio just drawn, so they must be read before
    // anything else is added to the window.
    const ImVec2 row = ImGui::GetItemRectMin();
    const float row_height = ImGui::GetItemRectSize().y;
    // English gets the word "built-in" where the other languages have their remove button, so no
    // removal can be requested for it here.
    if (entry.code == "en") {
        const TextFont font{FontFamily::Proportional, 13};
        const std::string_view built_in = tr("built-in");
        const ImVec2 size = measure_text(font, built_in);
        // Ends at the right edge and is centred on the radio: with the edge at 400, a text 50 wide
        // starts at 350.
        ImGui::SetCursorScreenPos(ImVec2(right - size.x, row.y + (row_height - size.y) / 2));
        dialog_text(built_in, font, current_palette().text_secondary);
        return;
    }
    ImGui::SetCursorScreenPos(ImVec2(right - trash_side, row.y + (row_height - trash_side) / 2));
    // The icon in the secondary text colour, red while hovered.
    if (trash_button(trash_side, current_palette().text_secondary, tr("Remove this language")).clicked) {
        // Only recorded: the list being drawn stays as it is, and the caller removes the file
        // after drawing.
        result.remove = entry.code;
    }
}

void draw_language_row(const LanguageEntry& entry, const LanguageWindowView& input, LanguageWindowRequests& result) {
    // Kept because the tail moves the cursor to the right end of the row; the row's space is
    // claimed from here.
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float right = start.x + width_here();
    note_text_seen(entry.name); // a pack's own name, in its own script
    if (radio_button(entry.name, entry.code == input.current_code).clicked) result.activate = entry.code;
    draw_language_row_tail(entry, input, right, result);
    // Back to the start, so that one empty item covers the full width and the next row begins
    // below it. Its height is at least trash_side, which keeps the "built-in" row from being lower
    // than the others.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(right - start.x, std::max(ImGui::GetItemRectSize().y, trash_side)));
}

void draw_installed_languages(const LanguageWindowView& input, LanguageWindowRequests& result) {
    section_heading(tr("Installed languages"));
    framed_panel(no_width, [&] {
        for (const LanguageEntry& entry : input.installed) draw_language_row(entry, input, result);
    });
}

// draw_available_language_row measures this same label to place the button; with another text here
// the button would no longer end 4 from the right edge.
bool draw_install_language_button() { return dialog_button(tr("Install")).clicked; }

void draw_available_language_row(const LanguageEntry& entry, float width, LanguageWindowRequests& result) {
    const ThemePalette p = current_palette();
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const std::string_view install = tr("Install");
    const ImVec2 button = widget_support::dialog_button_size(install);
    const TextFont font{FontFamily::Proportional, 14};
    note_text_seen(entry.name);
    // Centres the name in the row: a text 16 high starts 11 below the top of the 38.
    const float name_y = start.y + (available_row_height - measure_text(font, entry.name).y) / 2;
    ImGui::SetCursorScreenPos(ImVec2(start.x + 4, name_y));
    dialog_text(entry.name, font, p.text);
    ImGui::SetCursorScreenPos(ImVec2(start.x + width - button.x - 4, start.y + (available_row_height - button.y) / 2));
    if (draw_install_language_button()) result.install = entry.code;
    // Without going back, the next row would start below the button instead of exactly 38 under
    // this one.
    ImGui::SetCursorScreenPos(start);
    ImGui::Dummy(ImVec2(width, available_row_height));
}

void draw_available_language_list(const LanguageWindowView& input, LanguageWindowRequests& result) {
    const float width = width_here();
    // Three languages need 114 and get just that; ten would need 380 and are cut to 230, with
    // scrolling.
    const float content = available_row_height * static_cast<float>(input.available.size());
    const float height = std::min(available_list_height, content);
    // The rows must touch: any spacing or padding would make them higher than the sum worked out
    // above, and a short list would scroll.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    // Transparent, so the fill of the framed panel shows through.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    // EndChild must be called whatever BeginChild returns, so the result is not tested.
    ImGui::BeginChild("available-languages", ImVec2(width, height), false);
    // A scroll bar takes its width from the rows.
    const float row_width = ImGui::GetContentRegionAvail().x;
    for (const LanguageEntry& entry : input.available) draw_available_language_row(entry, row_width, result);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
}

void draw_available_languages(const LanguageWindowView& input, LanguageWindowRequests& result) {
    // With nothing left to install, the heading and the empty panel are left out as well.
    if (input.available.empty()) return;
    vertical_space(8);
    section_heading(tr("Available languages"));
    framed_panel(no_width, [&] { draw_available_language_list(input, result); });
}

} // namespace

// Changes no language itself: the clicks come back as requests, which the caller carries out once
// the window is drawn.
LanguageWindowRequests draw_language_window(const LanguageWindowView& input, float width) {
    LanguageWindowRequests result;
    dialog_body(width, [&] {
        draw_installed_languages(input, result);
        draw_available_languages(input, result);
        vertical_space(6);
        if (dialog_button(tr("Install a language…")).clicked) result.add_files = true;
        if (input.message) {
            note_text_seen(*input.message); // it names files
            dialog_text(*input.message, TextFont{FontFamily::Proportional, 14}, current_palette().text);
        }
        vertical_space(10);
        close_row(result.close);
    });
    return result;
}

} // namespace pentilay
