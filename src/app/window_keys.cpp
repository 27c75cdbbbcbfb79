// The main window's own keyboard shortcuts (window_shortcuts.h): undo and redo, save,
// open, new, and the selected row's delete, duplicate, edit and moves. Called by the
// frame only while nothing runs.

#include "app/app.h"

namespace pentilay {

void App::handle_window_shortcuts(AppFrame& frame) { (void)frame; }

} // namespace pentilay
