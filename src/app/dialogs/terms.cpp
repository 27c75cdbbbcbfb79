// The terms of use, opened from the About window or the ribbon.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/window_contents.h"

#include <utility>

namespace pentilay {

void App::show_terms_window(AppFrame& frame) {
    const float text_height = terms_text_height(ModalWindow::TermsView, frame.screen.GetHeight());
    bool close_asked = false;
    const bool close = draw_dialog(ModalWindow::TermsView, frame,
                                   [&](float width) { close_asked = draw_terms_viewer(width, text_height); });
    if (close || close_asked) {
        terms_open = false;
        // Opened from the About window: the user goes back there.
        if (std::exchange(terms_from_about, false)) about_open = true;
    }
}

} // namespace pentilay
