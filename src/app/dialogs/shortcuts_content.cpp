// The Shortcuts window's content: the four global shortcuts, switched on and off, the
// start of their assignment, the clash warning and the defaults. Drawn under the
// settings lock; the key capture starts and stops after it.

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/settings_rules.h"
#include "app/dialogs/window_contents.h"
#include "app/fonts.h"
#include "app/item_hooks.h"
#include "app/key_picking.h"
#include "app/widget_support.h"
#include "engine/key_names.h"
#include "lang/tr.h"

#include <imgui_internal.h>

namespace pentilay {
namespace {

using namespace widget_support;

constexpr float row_height = 32;

void draw_shortcut_name(std::string_view name, bool enabled) {
    const ThemePalette p = current_palette();
    const ImVec2 size(300, 30);
    text_item(name, {.colour = enabled ? p.text : p.text_disabled,
                     .box = size,
                     .offset = ImVec2(0, size.y / 2 - measure_text(body_font, name).y / 2),
                     .salt = "shortcut-name"});
}

bool draw_shortcut_key_button(const Hotkey& hotkey, bool assigning, const Platform& platform) {
    const std::string text = assigning ? std::string(tr("Press the keys…"))
                                       : hotkey_display_text(platform, hotkey.vk,
                                                             {hotkey.ctrl, hotkey.alt, hotkey.shift, hotkey.win},
                                                             hotkey.extra);
    note_text_seen(text); // a key's name can be a letter of the keyboard layout
    return list_button(text, assigning, 170).clicked;
}

void draw_shortcut_rows(Hotkeys& hotkeys, const ShortcutsWindowView& view, ShortcutsWindowRequests& result) {
    for (std::size_t slot = 0; slot < shortcut_count; ++slot) {
        Hotkey& hotkey = assigned_shortcut(hotkeys, slot);
        const ImVec2 row = ImGui::GetCursorScreenPos();
        // One row 32 high, each part centred on it.
        ImGui::SetCursorScreenPos(row + ImVec2(0, 4));
        checkbox("", hotkey.enabled);
        ImGui::SetCursorScreenPos(row + ImVec2(18 + 8, 1));
        draw_shortcut_name(tr(shortcut_row_name(slot)), hotkey.enabled);
        ImGui::SetCursorScreenPos(row + ImVec2(18 + 8 + 300 + 8, 0));
        const bool assigning = view.assigning == slot;
        if (draw_shortcut_key_button(hotkey, assigning, view.platform)) {
            // A second click on the pending row gives the assignment up.
            if (assigning) {
                result.cancel_assignment = true;
            } else {
                result.assign = slot;
            }
        }
        ImGui::SetCursorScreenPos(row);
        ImGui::Dummy(ImVec2(1, row_height));
    }
}

} // namespace

ShortcutsWindowRequests draw_shortcuts_window(Settings& settings, const ShortcutsWindowView& view, float width) {
    Hotkeys& hotkeys = settings.hotkeys;
    ShortcutsWindowRequests result;
    dialog_body(width, [&] {
        hint_label(tr("They work everywhere, even when the window is hidden. Untick to disable a shortcut. Click the "
                      "key to change it, then press one key or several keys together."));
        vertical_space(4);
        framed_panel(no_width, [&] { draw_shortcut_rows(hotkeys, view, result); });
        const TextFont warning_font{FontFamily::Proportional, 14};
        if (shortcuts_clash(hotkeys)) dialog_text(tr("⚠ Two actions use the same shortcut."), warning_font, danger_red);
        if (view.hint) dialog_text(*view.hint, warning_font, danger_red);
        vertical_space(4);
        // A pending assignment and the hint stay: the capture still fills its row.
        if (dialog_button(tr("Restore the default shortcuts"), DialogButtonKind::Standard, ImVec2(0, 26)).clicked) {
            hotkeys = default_shortcuts();
        }
        vertical_space(10);
        close_row(result.close);
    });
    return result;
}

} // namespace pentilay
