// The Language window: the installed and the built-in languages, installing, removing
// and importing language files; and making a language current.

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"
#include "lang/current_language.h"
#include "lang/tr.h"

#include <string>
#include <vector>

namespace pentilay {

void App::show_language_window(AppFrame& frame) {
    const CloseKeyContext keys = close_key_context(*this, frame, ModalWindow::Language);
    if (languages.empty()) languages = installed_languages();
    const std::vector<LanguageEntry> available = available_languages();
    const std::string current = current_language_code();
    LanguageWindowView view{languages, available, current, std::nullopt};
    if (language_message) view.message = *language_message;
    LanguageWindowRequests requests;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::Language, frame),
                                        [&](float width) { requests = draw_language_window(view, width); });
    carry_out_language_requests(requests);
    if (close || requests.close || closes_by_key(ModalWindow::Language, keys)) language_open = false;
}

// The tray's menu is built in the current language: it is made again.
void App::apply_language(std::string_view code) {
    set_language(code);
    const std::string current = current_language_code();
    engine->settings.with_locked([&](Settings& settings) { settings.language = current; });
    services.rebuild_tray_icon();
    engine->set_status(std::string(tr("Ready")));
}

} // namespace pentilay
