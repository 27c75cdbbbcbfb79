// The Language window: the installed and the built-in languages, installing, removing
// and importing language files; and making a language current.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/window_contents.h"
#include "app/language_files.h"
#include "lang/current_language.h"
#include "lang/languages.h"
#include "lang/tr.h"

#include <string>
#include <vector>

namespace pentilay {

void App::show_language_window(AppFrame& frame) {
    // The available packs are those without a file, so they follow every change at once;
    // the installed list is read when the window opens and after each request.
    if (languages.empty()) languages = installed_languages(); // English is always in it
    const std::vector<LanguageEntry> available = available_languages();
    const std::string current = current_language_code();
    LanguageWindowView view{languages, available, current, std::nullopt};
    if (language_message) view.message = *language_message;
    LanguageWindowRequests result;
    const bool close_clicked =
        draw_dialog(ModalWindow::Language, frame, [&](float width) { result = draw_language_window(view, width); });

    const bool lists_changed = result.activate || result.install || result.remove || result.add_files;
    if (result.activate) apply_language(*result.activate);
    if (result.install) {
        if (const Result<void> installed = install_builtin_language(*result.install)) {
            apply_language(*result.install);
            language_message.reset();
        } else {
            language_message = trf("Installation failed: {}", {installed.error()});
        }
    }
    if (result.remove && remove_language_file(*result.remove, current)) apply_language("en");
    if (result.add_files) {
        const std::vector<std::filesystem::path> files = services.open_file_dialog(
            {std::string(tr("Install a language…")), {{std::string(tr("Language file")), {"json"}}}, true, {}});
        if (!files.empty()) language_message = import_language_files(files);
    }
    if (lists_changed) languages = installed_languages();
    if (result.close || close_clicked) language_open = false;
}

void App::apply_language(std::string_view code) {
    set_language(code);
    const std::string current = current_language_code();
    engine->settings.with_locked([&](Settings& settings) { settings.language = current; });
    // The menu of the notification-area icon is built in the language of its creation.
    services.rebuild_tray_icon();
    engine->set_status(std::string(tr("Ready")));
}

} // namespace pentilay
