// The Shortcuts window: the four global shortcuts and their assignment by a key capture.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/window_contents.h"

#include <utility>

namespace pentilay {

// The assignment itself is finished by the frame (App::finish_shortcut_assignment).
void App::show_shortcuts_window(AppFrame& frame) {
    ShortcutsWindowView view{assigning_shortcut, std::nullopt, engine->platform()};
    if (shortcut_hint) view.hint = *shortcut_hint;
    ShortcutsWindowRequests requests;
    const bool close = draw_dialog(ModalWindow::Shortcuts, frame, [&](float width) {
        engine->settings.with_locked([&](Settings& settings) { requests = draw_shortcuts_window(settings, view, width); });
    });
    if (requests.cancel_assignment && std::exchange(assigning_shortcut, std::nullopt)) engine->abandon_key_capture();
    if (requests.assign) {
        assigning_shortcut = *requests.assign;
        engine->begin_key_capture();
    }
    if (close || requests.close) {
        if (std::exchange(assigning_shortcut, std::nullopt)) engine->abandon_key_capture();
        shortcut_hint.reset();
        shortcuts_open = false;
    }
}

} // namespace pentilay
