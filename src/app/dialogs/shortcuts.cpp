// The Shortcuts window: the four global shortcuts and their assignment by a key capture.

#include "app/app.h"

namespace pentilay {

void App::show_shortcuts_window(AppFrame& frame) { (void)frame; }

} // namespace pentilay
