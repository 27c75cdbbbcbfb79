// The two banners under the ribbon: key-edit mode's (a key's macro is open in the main
// window: Apply or Cancel) and the install banner ("Install now" or "Later").

#include "app/app.h"
#include "app/key_edit.h"

#include <utility>

namespace pentilay {

namespace {

constexpr Color key_edit_green = Color::hex(0x22A046);

PanelSpec key_edit_panel(const ThemePalette& palette) {
    return {"key-edit", std::nullopt, mix_color(palette.surface, key_edit_green, 0.18f), {12, 12, 8, 8}};
}
PanelSpec install_panel(const ThemePalette& palette) {
    return {"install", std::nullopt, mix_color(palette.surface, palette.accent, 0.10f), {12, 12, 6, 6}};
}

} // namespace

void App::show_key_edit_banner(AppFrame& frame) {
    const bool key_edit_open = std::as_const(engine->key_edit).with_locked(
        [](const std::optional<KeyEdit>& key_edit) { return key_edit.has_value(); });
    if (!key_edit_open) return;
    std::optional<KeyEditEnd> choice;
    frame.layout.top(key_edit_panel(frame.palette), [] {});
    if (!choice) return;
    const AskYesNo ask = [&](std::string_view question) {
        return services.message_box(question, MessageKind::Question);
    };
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
    frame.layout.top(install_panel(frame.palette), [] {});
}

void App::install_on_this_pc() {}

} // namespace pentilay
