// The key-macros window: the on-screen keyboard, the keys picked from the physical
// keyboard, and the macros of the selected keys, edited on a copy written back when it
// changed.

#include "app/app.h"

namespace pentilay {

void App::show_key_macros_window(AppFrame& frame) { (void)frame; }

} // namespace pentilay
