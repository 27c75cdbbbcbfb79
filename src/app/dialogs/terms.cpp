// The terms of use, opened from the About window or the ribbon.

#include "app/app.h"

namespace pentilay {

void App::show_terms_window(AppFrame& frame) { (void)frame; }

} // namespace pentilay
