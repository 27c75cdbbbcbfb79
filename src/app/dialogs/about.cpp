// The About window: the product, the update check's result and the links.

#include "app/app.h"

namespace pentilay {

void App::show_about_window(AppFrame& frame) { (void)frame; }

} // namespace pentilay
