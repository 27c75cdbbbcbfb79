// The two banners under the ribbon: key-edit mode's (a key's macro is open in the main
// window: Apply or Cancel) and the install banner ("Install now" or "Later").

#include "app/banners.h"

#include "app/app.h"
#include "app/widget_support.h"
#include "app/widgets.h"
#include "engine/key_names.h"
#include "lang/tr.h"

#include <algorithm>
#include <utility>

namespace pentilay {

using namespace widget_support;

namespace {

constexpr Color key_edit_green = Color::hex(0x22A046);
constexpr float kButtonRowHeight = 30; // dialog_button's height
constexpr TextFont kKeyFont{FontFamily::Bold, 14};

PanelShape key_edit_panel(const ThemePalette& palette) {
    return {"key-edit", std::nullopt, mix_color(palette.surface, key_edit_green, 0.18f), {12, 12, 8, 8}};
}
PanelShape install_panel(const ThemePalette& palette) {
    return {"install", std::nullopt, mix_color(palette.surface, palette.accent, 0.10f), {12, 12, 6, 6}};
}

// Moves the cursor on the current line so that `widths` (the buttons that follow,
// right to left) end at the content's right edge; never back over what is drawn.
void align_right(std::initializer_list<float> widths) {
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    float total = 0;
    for (const float width : widths) total += width;
    total += spacing * static_cast<float>(widths.size() - 1);
    ImGui::SameLine();
    const float right = ImGui::GetCurrentWindow()->WorkRect.Max.x;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::SetCursorScreenPos(ImVec2(std::max(at.x, right - total), at.y));
}

} // namespace

std::optional<KeyEditEnd> draw_key_edit_banner(std::string_view keys_text, bool busy) {
    const ThemePalette p = current_palette();
    std::optional<KeyEditEnd> choice;
    row_label(trf("Macro of the key {}", {keys_text}), kButtonRowHeight, kKeyFont, p.text);
    ImGui::SameLine();
    row_label(tr("— record it or add actions, then click Apply."), kButtonRowHeight, body_font, p.text_secondary);
    const std::string_view cancel = tr("Cancel"), apply = tr("Apply");
    align_right({dialog_button_size(cancel).x, dialog_button_size(apply).x});
    ImGui::BeginDisabled(busy);
    // Right to left: Cancel at the edge, Apply before it.
    if (dialog_button(apply, DialogButtonKind::Success).clicked) choice = KeyEditEnd::Apply;
    ImGui::SameLine();
    if (dialog_button(cancel).clicked) choice = KeyEditEnd::Cancel;
    ImGui::EndDisabled();
    return choice;
}

std::optional<InstallBannerChoice> draw_install_banner() {
    const ThemePalette p = current_palette();
    std::optional<InstallBannerChoice> choice;
    row_label(tr("Pentilay is not installed on this PC yet (shortcut on the Desktop and in the Start menu)."),
              kButtonRowHeight, body_font, p.text);
    ImGui::SameLine();
    if (dialog_button(tr("Install now"), DialogButtonKind::Accent).clicked) choice = InstallBannerChoice::InstallNow;
    ImGui::SameLine();
    if (dialog_button(tr("Later")).clicked) choice = InstallBannerChoice::Later;
    return choice;
}

void App::show_key_edit_banner(AppFrame& frame) {
    const std::optional<KeyList> keys = std::as_const(engine->key_edit).with_locked(
        [](const std::optional<KeyEdit>& key_edit) { return key_edit ? std::optional(key_edit->keys) : std::nullopt; });
    if (!keys) return;
    const std::string keys_text = key_list_text(engine->platform(), *keys);
    std::optional<KeyEditEnd> choice;
    frame.layout.top(key_edit_panel(frame.palette), [&] { choice = draw_key_edit_banner(keys_text, frame.busy); });
    if (!choice) return;
    const AskYesNo ask = [&](std::string_view question) { return services.message_box(question, MessageKind::Question); };
    const KeyEditEffects effects = end_key_edit(*engine, *choice, ask);
    apply_key_edit_effects(effects);
}

void App::apply_key_edit_effects(const KeyEditEffects& effects) {
    if (effects.clear_selection) selected.reset();
    if (effects.show_record_tab) ribbon_tab = 1;
    if (effects.close_key_macros) key_macros_open = false;
    if (effects.reset_history) reset_history();
}

void App::show_install_banner(AppFrame& frame) {
    if (installed || install_banner_closed) return;
    std::optional<InstallBannerChoice> choice;
    frame.layout.top(install_panel(frame.palette), [&] { choice = draw_install_banner(); });
    if (!choice) return;
    switch (*choice) {
    case InstallBannerChoice::InstallNow: install_on_this_pc(); break;
    case InstallBannerChoice::Later: install_banner_closed = true; break;
    }
}

// The installed copy takes over: the state is saved for it to read, it is started, and
// this process ends (the copy waits for the single-instance mutex to come free).
void App::install_on_this_pc() {
    const Result<std::filesystem::path> installed = services.install_running_program();
    if (!installed) {
        notice = trf("Installation failed: {}", {installed.error()});
        return;
    }
    if (const std::optional<std::string> text = engine->snapshot().to_json()) services.write_state_file(*text);
    services.launch_installed_copy(installed.value());
    quit();
}

} // namespace pentilay
