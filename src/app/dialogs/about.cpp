// The About window: the product, the update check's result and the links.

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"

namespace pentilay {

void App::show_about_window(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame, ModalWindow::About);
    take_update_check_result();
    const AboutWindowView view{logo, about_message, update_check->running.load()};
    AboutWindowRequests requests;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::About, frame),
                                        [&](float width) { requests = draw_about_window(view, width); });
    // A page that does not open shows nothing: the user sees that no browser came up.
    if (requests.open_link) (void)engine->platform().open_path_or_address(*requests.open_link, "");
    if (requests.check_for_updates && !update_check->running.load()) start_checking_for_updates();
    if (requests.show_terms) {
        terms_open = true;
        terms_from_about = true;
    }
    if (close || requests.close || requests.show_terms || closes_by_key(ModalWindow::About, keys)) about_open = false;
}

} // namespace pentilay
