// The About window: the product, the update check's result and the links.

#include "app/app.h"
#include "app/dialogs/about_rules.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/window_contents.h"

#include <optional>
#include <string>

namespace pentilay {

void App::show_about_window(AppFrame& frame) {
    if (std::optional<UpdateOutcome> outcome = update_check->result.exchange(std::nullopt)) {
        about_message = update_outcome_message(
            *outcome, [this](std::string_view url) { return engine->platform().open_path_or_address(url, ""); });
    }
    const AboutWindowView view{logo, about_message, update_check->running.load()};
    AboutWindowRequests requests;
    const bool close =
        draw_dialog(ModalWindow::About, frame, [&](float width) { requests = draw_about_window(view, width); });
    if (requests.check_for_updates && !update_check->running.load()) {
        about_message.reset();
        if (std::shared_ptr<HttpsClient> client = services.https_client()) {
            start_update_check(update_check, std::move(client), gui_context().request_repaint);
        } else {
            update_check->result.set(UpdateOutcome{}); // no way to ask: the check failed
        }
    }
    // A page that does not open shows nothing: the user sees that no browser came up.
    if (requests.open_link) (void)engine->platform().open_path_or_address(*requests.open_link, "");
    if (requests.show_terms) {
        terms_open = true;
        terms_from_about = true;
    }
    if (close || requests.close || requests.show_terms) about_open = false;
}

} // namespace pentilay
