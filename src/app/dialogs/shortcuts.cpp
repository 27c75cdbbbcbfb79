// The Shortcuts window: the four global shortcuts and their assignment by a key capture.

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"

namespace pentilay {

// The assignment itself is finished by the frame (App::finish_shortcut_assignment); an
// Escape while it is pending belongs to it, not to the window.
void App::show_shortcuts_window(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame, ModalWindow::Shortcuts);
    ShortcutsWindowView view{assigning_shortcut, std::nullopt, engine->platform()};
    if (shortcut_hint) view.hint = *shortcut_hint;
    ShortcutsWindowRequests requests;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::Shortcuts, frame), [&](float width) {
        engine->settings.with_locked([&](Settings& settings) { requests = draw_shortcuts_window(settings, view, width); });
    });
    if (requests.cancel_assignment && std::exchange(assigning_shortcut, std::nullopt)) engine->abandon_key_capture();
    if (requests.assign) {
        assigning_shortcut = *requests.assign;
        engine->begin_key_capture();
    }
    if (close || requests.close || closes_by_key(ModalWindow::Shortcuts, keys)) close_shortcuts_window();
}

} // namespace pentilay
