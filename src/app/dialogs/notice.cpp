// The notice: a message and "OK".

#include "app/app.h"
#include "app/dialogs/window_flow.h"
#include "app/widgets.h"

#include <string>

namespace pentilay {

void App::show_notice(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame, ModalWindow::Notice);
    // Call this only while `notice` holds a message, since it is dereferenced here.
    const std::string text = *notice;
    bool ok = false;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::Notice, frame),
                                        [&](float width) { draw_message_window(text, width, ok); });
    // Emptying `notice` is what dismisses the message, by the cross, "OK" or a closing key alike.
    if (close || ok || closes_by_key(ModalWindow::Notice, keys)) notice.reset();
}

} // namespace pentilay
