// The first-start language screen's content: the explanation, the list of languages in a
// combo box and "Continue".

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/window_contents.h"
#include "app/fonts.h"
#include "app/item_hooks.h"
#include "lang/tr.h"

#include <imgui_internal.h>

#include <algorithm>
#include <string>

namespace pentilay {
namespace {

constexpr float pick_width = 400;
const ImVec2 primary_minimum{110, 30};

// The name shown for `code`: its entry's, else the code itself.
std::string_view shown_name(std::span<const LanguageEntry> entries, std::string_view code) {
    // The result is a view into `entries` or of `code`, not a copy, so it is good only as long as
    // they are.
    const auto entry = std::find_if(entries.begin(), entries.end(), [&](const LanguageEntry& e) { return e.code == code; });
    return entry == entries.end() ? code : std::string_view(entry->name);
}

std::optional<std::size_t> draw_language_pick(std::span<const LanguageEntry> entries, std::string_view current) {
    std::optional<std::size_t> pick;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Names come from pack files: the row's identifier is its index, the name is
        // only drawn.
        ImGui::PushID(static_cast<int>(i));
        const bool selected = entries[i].code == current;
        note_text_seen(entries[i].name); // each name in its own script
        if (ImGui::Selectable("##language", selected)) pick = i;
        // Id and rectangle are read right after the Selectable, because they describe the last
        // item submitted.
        const ImGuiID id = ImGui::GetItemID();
        const ImVec2 row = ImGui::GetItemRectMin();
        const float height = ImGui::GetItemRectSize().y;
        const TextFont font{FontFamily::Proportional, 15};
        const ImVec2 size = measure_text(font, entries[i].name);
        // Centred in the row's height: a text 14 high in a row 20 high starts 3 below the row's
        // top.
        paint_text(*ImGui::GetWindowDrawList(), ImVec2(row.x + 4, row.y + (height - size.y) / 2), font,
                   current_palette().text, entries[i].name);
        report_item(id, entries[i].name, selected ? ImGuiItemStatusFlags_Checked : 0);
        // Scrolls only in the frame the list opens; doing it later would undo the user's own
        // scrolling.
        if (selected && ImGui::IsWindowAppearing()) ImGui::SetScrollHereY();
        ImGui::PopID();
    }
    return pick;
}

bool draw_language_continue() {
    ButtonRow row;
    const std::string_view label = tr("Continue");
    // The row must be given the same label and minimum size as the button drawn next.
    row.place(label, primary_minimum);
    const bool clicked = dialog_button(label, DialogButtonKind::Primary, primary_minimum).clicked;
    row.end();
    return clicked;
}

} // namespace

LanguageGateAnswer draw_language_gate(std::span<const LanguageEntry> entries, std::string_view current, float width) {
    LanguageGateAnswer result;
    dialog_body(width, [&] {
        dialog_text(tr("Choose the language of Pentilay. You can change it later in Other > Language."),
                    TextFont{FontFamily::Proportional, 14}, current_palette().text);
        vertical_space(10);
        ImGui::PushFont(ui_font(FontFamily::Proportional, 15));
        // At most 400 wide, and narrower when the content is: a width of 264 gives 264, one of 500
        // gives 400.
        ImGui::SetNextItemWidth(std::min(pick_width, width));
        // Copied into a string because BeginCombo needs a terminated text, which a string_view
        // does not promise.
        const std::string preview(shown_name(entries, current));
        note_text_seen(preview);
        constexpr const char* pick_id = "##language-gate-pick";
        // Taken before BeginCombo: once the list is open, its popup is the current window, and the
        // same name would give another id there.
        const ImGuiID id = ImGui::GetID(pick_id);
        const bool open = ImGui::BeginCombo(pick_id, preview.c_str());
        report_item(id, preview, ImGuiItemStatusFlags_Openable | (open ? ImGuiItemStatusFlags_Opened : 0));
        // EndCombo belongs only to a BeginCombo that answered true. With the list closed, `picked`
        // stays empty.
        if (open) {
            result.picked = draw_language_pick(entries, current);
            ImGui::EndCombo();
        }
        ImGui::PopFont();
        vertical_space(14);
        result.proceed = draw_language_continue();
    });
    return result;
}

} // namespace pentilay
