// The first-start language screen: the languages to pick from, and "Continue".

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/window_contents.h"
#include "lang/current_language.h"
#include "lang/languages.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pentilay {

// A pick makes the language current at once, so the screen's own texts change with the
// next frame.
void App::show_language_gate(AppFrame& frame) {
    // Filled only while empty, so the rows keep their order between frames: a language installed
    // by a pick stays in its row, and a row index goes on meaning the same entry.
    if (gate_languages.empty()) {
        gate_languages = installed_languages();
        const std::vector<LanguageEntry> available = available_languages();
        gate_languages.insert(gate_languages.end(), available.begin(), available.end());
        // The sort starts at the second entry, so the first installed language keeps the top row.
        // The combined list must hold at least one entry for `begin() + 1` to be valid.
        std::stable_sort(gate_languages.begin() + 1, gate_languages.end(), [](const LanguageEntry& a, const LanguageEntry& b) {
            return compare_language_names(a.name, b.name);
        });
    }
    const std::string current = current_language_code();
    LanguageGateAnswer answer;
    draw_dialog(ModalWindow::LanguageGate, frame,
                [&](float width) { answer = draw_language_gate(gate_languages, current, width); });
    if (answer.picked && *answer.picked < gate_languages.size()) {
        const LanguageEntry picked = gate_languages[*answer.picked];
        // The gate's list mixes both kinds, so the installed ones are looked up afresh. A language
        // not yet installed is installed first; if that fails, the current language stays.
        const std::vector<LanguageEntry> installed = installed_languages();
        const bool is_installed = std::any_of(installed.begin(), installed.end(),
                                              [&](const LanguageEntry& entry) { return entry.code == picked.code; });
        if (is_installed || install_builtin_language(picked.code)) apply_language(picked.code);
    }
    if (answer.proceed) {
        engine->settings.with_locked([](Settings& settings) { settings.language_asked = true; });
    }
}

} // namespace pentilay
