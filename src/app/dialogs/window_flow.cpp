// What the modal windows ask of the App, carried out once their content is drawn: no
// Engine lock is held here, so a message box or a file dialog may open (they pump
// messages, but the window host draws no frame inside a frame).

#include "app/dialogs/window_flow.h"

#include "app/dialogs/window_contents.h"
#include "app/language_files.h"
#include "app/numpad_state.h"
#include "app/repaint_scheduler.h"
#include "lang/current_language.h"
#include "lang/tr.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace pentilay {

using namespace std::chrono_literals;

// The flags are matched to ModalFlags by position, so their order here must stay that of its
// members. as_const makes this a read: the callback sees the settings as const.
ModalFlags modal_flags(const App& app) {
    return std::as_const(app.engine->settings).with_locked([&](const Settings& settings) {
        return ModalFlags{app.shortcuts_open, app.key_macros_open, app.language_open,     app.settings_open,
                          app.notice.has_value(), app.about_open, app.terms_open, settings.language_asked,
                          settings.terms_accepted};
    });
}

ModalFrameLook modal_frame_look(ModalWindow window, const AppFrame& frame) {
    return modal_frame_look(window, frame.screen.GetWidth(), frame.palette, numpad_shown.load());
}

CloseKeyContext close_key_context(const App& app, const AppFrame& frame, ModalWindow window) {
    const bool on_top = app.top_modal == window; // one press closes one window
    return CloseKeyContext{on_top && escape_pressed(), on_top && enter_pressed(), app.assigning_shortcut.has_value(),
                           frame.text_focus};
}

// The answer's picked row is an index into this order, so the list that is drawn and the list that
// is looked up must be the same one.
std::vector<LanguageEntry> gate_language_list() {
    std::vector<LanguageEntry> entries = installed_languages();
    std::vector<LanguageEntry> available = available_languages();
    entries.insert(entries.end(), std::make_move_iterator(available.begin()), std::make_move_iterator(available.end()));
    // begin() + 1 keeps English out of the sort and needs at least one entry to be valid.
    // Installed English and Türkçe with an available Deutsch become English, Deutsch, Türkçe. The
    // stable sort leaves an installed entry before an available one of equal name.
    if (entries.size() > 1) {
        std::stable_sort(entries.begin() + 1, entries.end(), [](const LanguageEntry& a, const LanguageEntry& b) {
            return compare_language_names(a.name, b.name);
        });
    }
    return entries;
}

// The requests are independent and run in this order, so if several are set, a later one can
// replace the language an earlier one applied. The close request is not handled here.
void App::carry_out_language_requests(const LanguageWindowRequests& requests) {
    if (requests.activate) apply_language(*requests.activate);
    if (requests.install) {
        // The language is switched only after a successful install, which also clears the last
        // message. A failure keeps the current language and reports the error. The list is read
        // again in both cases.
        const Result<void> installed = install_builtin_language(*requests.install);
        if (installed) {
            apply_language(*requests.install);
            language_message.reset();
        } else {
            language_message = trf("Installation failed: {}", {installed.error()});
        }
        languages = installed_languages();
    }
    if (requests.remove) {
        // English is applied only when the call answers true; the list is read again whatever it
        // answers.
        if (remove_language_file(*requests.remove, current_language_code())) apply_language("en");
        languages = installed_languages();
    }
    if (requests.add_files) {
        FileDialogRequest dialog;
        dialog.title = std::string(tr("Install a language…"));
        dialog.filters = {FileFilter{std::string(tr("Language file")), {"json"}}};
        dialog.multiple = true;
        const std::vector<std::filesystem::path> files = services.open_file_dialog(dialog);
        // Choosing no file leaves the last message and the list as they were.
        if (!files.empty()) {
            language_message = import_language_files(files);
            languages = installed_languages();
        }
    }
}

// Both branches report through update_check->result: without a client, a default outcome is put
// there at once, so take_update_check_result handles it like that of a finished check.
void App::start_checking_for_updates() {
    about_message.reset();
    if (std::shared_ptr<HttpsClient> client = services.https_client()) {
        start_update_check(update_check, std::move(client), gui_context().request_repaint);
    } else {
        update_check->result.set(UpdateOutcome{}); // no way to ask: the check failed
    }
}

// The exchange empties the slot under its lock, so an outcome is reported once. The message is
// built after the lock is released, because doing so may open a page. With no outcome waiting,
// about_message stays as it is.
void App::take_update_check_result() {
    std::optional<UpdateOutcome> outcome =
        update_check->result.with_locked([](std::optional<UpdateOutcome>& slot) { return std::exchange(slot, std::nullopt); });
    if (!outcome) return;
    about_message = update_outcome_message(
        *outcome, [this](std::string_view page) { return engine->platform().open_path_or_address(page, ""); });
}

// The exchange clears the pending assignment and tells whether there was one; the engine's key
// capture is abandoned only in that case.
void App::close_shortcuts_window() {
    if (std::exchange(assigning_shortcut, std::nullopt)) engine->abandon_key_capture();
    shortcut_hint.reset();
    shortcuts_open = false;
}

void App::close_terms_window() {
    terms_open = false;
    // The exchange also resets the flag, so that a later visit to the terms from elsewhere does
    // not bring up the About window when it closes.
    if (std::exchange(terms_from_about, false)) about_open = true;
}

void App::answer_terms_gate(TermsGateAnswer answer) {
    switch (answer) {
    case TermsGateAnswer::None: break;
    case TermsGateAnswer::Accept:
        engine->settings.with_locked([](Settings& settings) { settings.terms_accepted = kAcceptedTerms; });
        break;
    case TermsGateAnswer::Decline:
        // Answering no stores nothing: terms_accepted keeps its value, and modal_flags goes on
        // reporting it.
        if (services.message_box(tr("Pentilay cannot be used without accepting the terms of use. Quit Pentilay?"),
                                 MessageKind::Question)) {
            quit();
        }
        break;
    }
}

void App::answer_language_gate(const LanguageGateAnswer& answer) {
    // A row outside the list is ignored, but a Continue in the same answer still counts.
    if (answer.picked && *answer.picked < gate_languages.size()) {
        const std::string code = gate_languages[*answer.picked].code;
        const std::vector<LanguageEntry> installed = installed_languages();
        const bool is_installed = std::any_of(installed.begin(), installed.end(),
                                              [&](const LanguageEntry& entry) { return entry.code == code; });
        // English is always there; a built-in pack is written first.
        if (is_installed || install_builtin_language(code)) apply_language(code);
    }
    // This comes after the pick, so a language chosen in the same frame is applied before the
    // question is marked as asked. A pick alone does not mark it.
    if (answer.proceed) engine->settings.with_locked([](Settings& settings) { settings.language_asked = true; });
}

} // namespace pentilay
