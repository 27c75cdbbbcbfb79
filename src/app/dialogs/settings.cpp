// The Settings window: help texts, the theme, closing to the notification area and
// starting with Windows. It edits the settings in place, under their lock, while it is
// drawn; only "Launch at startup" reaches outside, after the lock is released.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/window_contents.h"

namespace pentilay {

void App::show_settings_window(AppFrame& frame) {
    SettingsWindowRequests requests;
    const bool close = draw_dialog(ModalWindow::Settings, frame, [&](float width) {
        engine->settings.with_locked(
            [&](Settings& settings) { requests = draw_settings_window(settings, run_at_startup, width); });
    });
    if (requests.run_at_startup) {
        // Failures are not reported: the box shows what the registry holds afterwards.
        services.apply_run_at_startup(*requests.run_at_startup);
        run_at_startup = services.run_value_present();
    }
    if (close || requests.close) settings_open = false;
}

} // namespace pentilay
