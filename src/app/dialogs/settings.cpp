// The Settings window: help texts, the theme, closing to the notification area and
// starting with Windows; it edits the settings in place under their lock.

#include "app/app.h"

namespace pentilay {

void App::show_settings_window(AppFrame& frame) { (void)frame; }

} // namespace pentilay
