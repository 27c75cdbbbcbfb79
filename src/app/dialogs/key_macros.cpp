// The key-macros window: the on-screen keyboard, the keys picked from the physical
// keyboard, and the macros of the selected keys, edited on a copy written back when it
// changed.

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"

namespace pentilay {

void App::show_key_macros_window(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame);
    pick_keys_for_key_macros(frame);
    KeyMacrosWindowRequests requests;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::KeyMacros, frame),
                                        [&](float width) { requests = draw_key_macros_window(key_pick, width); });
    if (close || requests.close || closes_by_key(ModalWindow::KeyMacros, keys)) key_macros_open = false;
}

} // namespace pentilay
