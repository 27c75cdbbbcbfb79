// Plain contents for the modal windows until their own arrive: the bottom row of each
// window, and for the two first-start screens what a first start needs to get through
// them (the languages to pick from and "Continue"; "Accept" and "Decline"). Each is one
// function of window_contents.h; a window's own content replaces its function here.

#include "app/dialogs/window_contents.h"

#include "app/item_hooks.h"
#include "app/theme.h"
#include "app/ui_text.h"
#include "app/widgets.h"
#include "lang/tr.h"

#include <imgui_internal.h>

namespace pentilay {

namespace {

// A wrapping line of body text.
void paragraph(std::string_view text, float width) {
    const ThemePalette p = current_palette();
    const TextFont font{FontFamily::Proportional, 14};
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size = measure_text(font, text, width);
    ImGui::ItemSize(size);
    const ImGuiID id = ImGui::GetID("paragraph");
    if (ImGui::ItemAdd(ImRect(at, at + size), id)) paint_text(*ImGui::GetWindowDrawList(), at, font, p.text, text, width);
    report_item(id, text);
}

bool close_row(float width) {
    bool close = false;
    close_button_row(width, close);
    return close;
}

} // namespace

LanguageWindowRequests draw_language_window(const LanguageWindowView&, float width) {
    LanguageWindowRequests requests;
    requests.close = close_row(width);
    return requests;
}

AboutWindowRequests draw_about_window(const AboutWindowView&, float width) {
    AboutWindowRequests requests;
    requests.close = close_row(width);
    return requests;
}

bool draw_terms_viewer(float width, float) { return close_row(width); }

SettingsWindowRequests draw_settings_window(Settings&, bool, float width) {
    SettingsWindowRequests requests;
    requests.close = close_row(width);
    return requests;
}

ShortcutsWindowRequests draw_shortcuts_window(Settings&, const ShortcutsWindowView&, float width) {
    ShortcutsWindowRequests requests;
    requests.close = close_row(width);
    return requests;
}

KeyMacrosWindowRequests draw_key_macros_window(const KeyMacrosWindowView&, KeyMacros&, float width) {
    KeyMacrosWindowRequests requests;
    requests.close = close_row(width);
    return requests;
}

TermsGateAnswer draw_terms_gate(float width, float) {
    paragraph(tr("Please read and accept the terms of use to use Pentilay."), width);
    ImGui::Dummy(ImVec2(0, 8));
    const RowButton row[] = {{tr("Accept"), DialogButtonKind::Primary}, {tr("Decline")}};
    const std::optional<std::size_t> clicked = dialog_button_row(width, row);
    if (!clicked) return TermsGateAnswer::None;
    return *clicked == 0 ? TermsGateAnswer::Accept : TermsGateAnswer::Decline;
}

LanguageGateAnswer draw_language_gate(std::span<const LanguageEntry> entries, std::string_view current_code,
                                      float width) {
    LanguageGateAnswer answer;
    paragraph(tr("Choose the language of Pentilay. You can change it later in Other > Language."), width);
    ImGui::Dummy(ImVec2(0, 10));
    // Two columns, so that every language fits on the screen.
    const float column = ImGui::GetCursorPosX() + width / 2;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i % 2 == 1) ImGui::SameLine(column);
        if (radio_button(entries[i].name, entries[i].code == current_code).clicked) answer.picked = i;
    }
    ImGui::Dummy(ImVec2(0, 14));
    const RowButton row[] = {{tr("Continue"), DialogButtonKind::Primary}};
    answer.proceed = dialog_button_row(width, row).has_value();
    return answer;
}

} // namespace pentilay
