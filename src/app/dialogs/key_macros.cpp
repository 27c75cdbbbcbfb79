// The key-macros window's hosting: the working copy of the key macros, the keys picked
// from the physical keyboard, the content (key_macros_window.h), then what it asked
// for, in this order:
//
//   copy the key macros (and their compact JSON text), the open key edit, the shortcuts
//   pick keys from the keyboard (only with the switch on and no key edit open)
//   draw the window
//   "Add the current macro", "Add a macro file…" into the copy (the file dialog opens
//     here, with no Engine lock held)
//   write the copy back when its JSON text changed (the hook's index with it, the
//     turns that presses moved on meanwhile kept)
//   open a key's macro in the main window (key-edit mode; closes the window)
//   close

#include "app/app.h"
#include "app/dialogs/modal_frame.h"
#include "app/dialogs/window_flow.h"
#include "app/dialogs/key_macros_window.h"
#include "app/key_edit.h"
#include "app/key_macros_rules.h"
#include "app/key_picking.h"
#include "app/modal_rules.h"
#include "app/repaint_scheduler.h"
#include "lang/tr.h"

#include <chrono>
#include <string>
#include <utility>

namespace pentilay {

namespace {

using namespace std::chrono_literals;

constexpr Duration pick_repaint_delay = 50ms;

} // namespace

void App::open_key_macros_window() {
    key_macros_open = true;
    key_macros_notice.reset();
}

// The window edits a copy of the Engine's key macros, written back in one locked step
// only when its JSON text changed, so the keyboard hook never sees a half-edited list.
void App::show_key_macros_window(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame, ModalWindow::KeyMacros);
    KeyMacrosCopy copy = copy_key_macros(*engine);
    std::optional<KeyList> key_edit_keys = std::as_const(engine->key_edit).with_locked(
        [](const std::optional<KeyEdit>& edit) { return edit ? std::optional<KeyList>(edit->keys) : std::nullopt; });
    pick_keys_for_key_macros(frame, copy.edited.enabled, key_edit_keys.has_value());

    const KeyMacrosWindowView view{engine->platform(), key_pick.picked, key_macros_notice, std::move(key_edit_keys),
                                   engine->hotkeys.get()};
    KeyMacrosWindowRequests requests;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::KeyMacros, frame), [&](float width) {
        requests = draw_key_macros_window(view, copy.edited, width);
    });

    const bool key_edit_opened = carry_out_key_macros_requests(requests, std::move(copy));
    if (close || requests.close || key_edit_opened || closes_by_key(ModalWindow::KeyMacros, keys)) key_macros_open = false;
}

bool App::carry_out_key_macros_requests(const KeyMacrosWindowRequests& requests, KeyMacrosCopy copy) {
    if (requests.add_current_macro) {
        if (std::optional<std::string> line = add_current_macro(*engine, copy.edited, key_pick.picked)) {
            key_macros_notice = std::move(line);
        }
    }
    if (requests.add_macro_file && has_main_key(key_pick.picked)) {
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

void App::pick_keys_for_key_macros(const AppFrame& frame, bool switch_on, bool key_edit_open) {
    const Platform& platform = engine->platform();
    const KeyPickConditions conditions{switch_on, key_edit_open, frame.text_focus,
                                       platform.is_own_window_foreground()};
    switch (poll_key_pick(key_pick, conditions, platform)) {
    case KeyPickPoll::Off: break;
    case KeyPickPoll::NewKeys:
        key_macros_notice.reset();
        request_frame_repaint_after(pick_repaint_delay);
        break;
    case KeyPickPoll::Polled: request_frame_repaint_after(pick_repaint_delay); break;
    }
}

} // namespace pentilay
