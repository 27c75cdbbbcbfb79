// The key-macros window: the on-screen keyboard, the keys picked from the physical
// keyboard, and the macros of the selected keys, edited on a copy written back when it
// changed.

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"
#include "lang/tr.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace pentilay {

// The window edits a copy of the Engine's key macros, written back in one locked step
// only when its JSON text changed, so the keyboard hook never sees a half-edited list.
void App::show_key_macros_window(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame, ModalWindow::KeyMacros);
    KeyMacrosCopy copy = copy_key_macros(*engine);
    std::optional<KeyList> key_edit_keys = std::as_const(engine->key_edit).with_locked(
        [](const std::optional<KeyEdit>& edit) { return edit ? std::optional<KeyList>(edit->keys) : std::nullopt; });
    const Hotkeys hotkeys = std::as_const(engine->hotkeys).with_locked([](const Hotkeys& h) { return h; });
    pick_keys_for_key_macros(frame, copy.edited.enabled, key_edit_keys.has_value());

    const KeyMacrosWindowView view{key_pick.picked, key_macros_notice, std::move(key_edit_keys), hotkeys};
    KeyMacrosWindowRequests requests;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::KeyMacros, frame), [&](float width) {
        requests = draw_key_macros_window(view, copy.edited, width);
    });

    const bool key_edit_opened = carry_out_key_macros_requests(requests, std::move(copy));
    if (close || requests.close || key_edit_opened || closes_by_key(ModalWindow::KeyMacros, keys)) {
        key_macros_open = false;
    }
}

bool App::carry_out_key_macros_requests(const KeyMacrosWindowRequests& requests, KeyMacrosCopy copy) {
    if (requests.add_current_macro) {
        if (std::optional<std::string> line = add_current_macro(*engine, copy.edited, key_pick.picked)) {
            key_macros_notice = std::move(line);
        }
    }
    if (requests.add_macro_file) {
        FileDialogRequest dialog;
        dialog.title = std::string(tr("Open a macro"));
        dialog.filters = {FileFilter{std::string(tr("Pentilay macro")), {"ptl", "json"}}};
        const std::vector<std::filesystem::path> files = services.open_file_dialog(dialog);
        if (!files.empty()) {
            if (std::optional<std::string> line = add_macro_file(copy.edited, key_pick.picked, files.front())) {
                key_macros_notice = std::move(line);
            }
        }
    }
    (void)write_back_key_macros(*engine, std::move(copy));
    if (!requests.open_in_main_window) return false;
    const KeyEditEffects effects = enter_key_edit(*engine, *requests.open_in_main_window);
    apply_key_edit_effects(effects);
    return effects.close_key_macros;
}

} // namespace pentilay
