// The Shortcuts window: the four global shortcuts, switched on and off and assigned by a
// key capture, drawn under the settings lock; the capture starts and stops after it.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/settings_rules.h"
#include "app/key_picking.h"
#include "app/widget_support.h"
#include "app/item_hooks.h"
#include "engine/key_names.h"
#include "lang/tr.h"

#include <optional>

namespace pentilay {
namespace {

using namespace widget_support;

struct ShortcutsWindowState {
    std::optional<std::size_t> assigning; // the row whose keys are being captured
    const std::optional<std::string>& hint;
    const Platform& platform; // key names
};

struct ShortcutsWindowResult {
    bool close = false;
    std::optional<std::size_t> key_clicked; // a row's key button
};

constexpr float row_height = 32;

void draw_shortcut_name(std::string_view name, bool enabled) {
    const ThemePalette p = current_palette();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 size(300, 30);
    ImGui::ItemSize(size);
    const ImGuiID id = next_auto_id("shortcut-name");
    if (ImGui::ItemAdd(ImRect(at, at + size), id)) {
        paint_label(*ImGui::GetWindowDrawList(), at.x, at.y + size.y / 2, body_font, enabled ? p.text : p.text_disabled,
                    name);
    }
    report_item(id, name);
}

bool draw_shortcut_key_button(const Hotkey& hotkey, bool assigning, const Platform& platform) {
    const std::string text = assigning ? std::string(tr("Press the keys…"))
                                       : hotkey_display_text(platform, hotkey.vk,
                                                             {hotkey.ctrl, hotkey.alt, hotkey.shift, hotkey.win},
                                                             hotkey.extra);
    return list_button(text, assigning, 170).clicked;
}

void draw_shortcut_rows(Hotkeys& hotkeys, const ShortcutsWindowState& state, ShortcutsWindowResult& result) {
    for (std::size_t slot = 0; slot < shortcut_count; ++slot) {
        Hotkey& hotkey = assigned_shortcut(hotkeys, slot);
        const ImVec2 row = ImGui::GetCursorScreenPos();
        // One row 32 high, each part centred on it.
        ImGui::SetCursorScreenPos(row + ImVec2(0, 4));
        checkbox("", hotkey.enabled);
        ImGui::SetCursorScreenPos(row + ImVec2(18 + 8, 1));
        draw_shortcut_name(tr(shortcut_row_name(slot)), hotkey.enabled);
        ImGui::SetCursorScreenPos(row + ImVec2(18 + 8 + 300 + 8, 0));
        if (draw_shortcut_key_button(hotkey, state.assigning == slot, state.platform)) result.key_clicked = slot;
        ImGui::SetCursorScreenPos(row);
        ImGui::Dummy(ImVec2(1, row_height));
    }
}

ShortcutsWindowResult draw_shortcuts_window(Hotkeys& hotkeys, const ShortcutsWindowState& state, float width) {
    ShortcutsWindowResult result;
    dialog_body(width, [&] {
        hint_label(tr("They work everywhere, even when the window is hidden. Untick to disable a shortcut. Click the "
                      "key to change it, then press one key or several keys together."));
        vertical_space(4);
        framed_panel(no_width, [&] { draw_shortcut_rows(hotkeys, state, result); });
        const TextFont warning_font{FontFamily::Proportional, 14};
        if (shortcuts_clash(hotkeys)) dialog_text(tr("⚠ Two actions use the same shortcut."), warning_font, danger_red);
        if (state.hint) dialog_text(*state.hint, warning_font, danger_red);
        vertical_space(4);
        // A pending assignment and the hint stay: the capture still fills its row.
        if (dialog_button(tr("Restore the default shortcuts"), DialogButtonKind::Standard, ImVec2(0, 26)).clicked) {
            hotkeys = default_shortcuts();
        }
        vertical_space(10);
        ButtonRow row;
        row.place(tr("Close"));
        modal_close_button(result.close);
        row.end();
    });
    return result;
}

} // namespace

void App::show_shortcuts_window(AppFrame& frame) {
    ShortcutsWindowResult result;
    const bool close_clicked = draw_dialog(ModalWindow::Shortcuts, frame, [&](float width) {
        engine->settings.with_locked([&](Settings& settings) {
            result = draw_shortcuts_window(settings.hotkeys, {assigning_shortcut, shortcut_hint, engine->platform()}, width);
        });
    });
    if (result.key_clicked) {
        if (assigning_shortcut == result.key_clicked) {
            engine->abandon_key_capture();
            assigning_shortcut.reset();
        } else {
            assigning_shortcut = result.key_clicked;
            engine->begin_key_capture();
        }
    }
    if (result.close || close_clicked) {
        if (std::exchange(assigning_shortcut, std::nullopt)) engine->abandon_key_capture();
        shortcut_hint.reset();
        shortcuts_open = false;
    }
}

} // namespace pentilay
