// The Settings window: help texts, the theme, closing to the notification area and
// starting with Windows; it edits the settings in place under their lock.

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"

namespace pentilay {

void App::show_settings_window(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame, ModalWindow::Settings);
    SettingsWindowRequests requests;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::Settings, frame), [&](float width) {
        engine->settings.with_locked(
            [&](Settings& settings) { requests = draw_settings_window(settings, run_at_startup, width); });
    });
    if (requests.run_at_startup) {
        // Failures are not reported: the box shows what the registry holds afterwards.
        services.apply_run_at_startup(*requests.run_at_startup);
        run_at_startup = services.run_value_present();
    }
    if (close || requests.close || closes_by_key(ModalWindow::Settings, keys)) settings_open = false;
}

} // namespace pentilay
