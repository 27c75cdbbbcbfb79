// The terms of use, opened from the About window or the ribbon.

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"

namespace pentilay {

void App::show_terms_window(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame, ModalWindow::TermsView);
    const float text_height = terms_text_height(ModalWindow::TermsView, frame.screen.GetHeight());
    bool close_asked = false;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::TermsView, frame),
                                        [&](float width) { close_asked = draw_terms_viewer(width, text_height); });
    if (close || close_asked || closes_by_key(ModalWindow::TermsView, keys)) close_terms_window();
}

} // namespace pentilay
