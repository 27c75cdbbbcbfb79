// The Settings window's content: help texts, the theme, closing to the notification area
// and starting with Windows. Drawn under the settings lock: every control writes into
// the locked settings, and "Launch at startup" is only reported.

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/settings_rules.h"
#include "lang/tr.h"

#include <cmath>
#include <cstdint>

namespace pentilay {
namespace {

constexpr TextFont label_font{FontFamily::Proportional, 14};

void draw_general_settings(Settings& settings) {
    section_heading(tr("General"));
    framed_panel(no_width, [&] {
        bool show = !settings.hide_hints;
        if (checkbox(tr("Show the help texts"), show).changed) settings.hide_hints = !show;
    });
}

void draw_theme_presets(Settings& settings) {
    bool first = true;
    for (const ThemePreset& preset : theme_presets()) {
        if (!first) ImGui::SameLine(0, 8);
        first = false;
        if (radio_button(tr(preset.name), preset_selected(preset, settings.theme_bg)).clicked) {
            settings.theme_bg = preset.background; // the accent stays the user's
        }
    }
}

// The toolkit's colour button, which opens its picker, and the label beside it, both
// from the row's `top`.
void colour_choice(const char* id, Rgb& colour, std::string_view label, float top) {
    float values[3] = {colour[0] / 255.0f, colour[1] / 255.0f, colour[2] / 255.0f};
    ImGui::SetCursorPosY(top);
    if (ImGui::ColorEdit3(id, values, ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_NoLabel)) {
        for (int i = 0; i < 3; ++i) colour[i] = static_cast<std::uint8_t>(std::lround(values[i] * 255.0f));
    }
    const float height = ImGui::GetItemRectSize().y;
    ImGui::SameLine(0, 8);
    ImGui::SetCursorPosY(top + (height - measure_text(label_font, label).y) / 2);
    dialog_text(label, label_font, current_palette().text);
}

void draw_color_pickers(Settings& settings) {
    const float top = ImGui::GetCursorPosY();
    colour_choice("##theme-bg", settings.theme_bg, tr("Background color"), top);
    ImGui::SameLine(0, 16);
    colour_choice("##accent", settings.accent, tr("Accent color"), top);
}

void draw_appearance_settings(Settings& settings) {
    section_heading(tr("Appearance"));
    framed_panel(no_width, [&] {
        draw_theme_presets(settings);
        vertical_space(2);
        draw_color_pickers(settings);
    });
}

void draw_background_settings(Settings& settings, bool run_at_startup, SettingsWindowRequests& result) {
    section_heading(tr("Background"));
    framed_panel(no_width, [&] {
        checkbox(tr("Closing the window keeps Pentilay running"), settings.close_to_tray);
        bool launch = run_at_startup;
        if (checkbox(tr("Launch at startup"), launch).changed) result.run_at_startup = launch;
    });
}

} // namespace

SettingsWindowRequests draw_settings_window(Settings& settings, bool run_at_startup, float width) {
    SettingsWindowRequests result;
    dialog_body(width, [&] {
        draw_general_settings(settings);
        vertical_space(8);
        draw_appearance_settings(settings);
        vertical_space(8);
        draw_background_settings(settings, run_at_startup, result);
        vertical_space(12);
        close_row(result.close);
    });
    return result;
}

} // namespace pentilay
