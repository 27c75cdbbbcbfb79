// The first-start language screen: the languages to pick from, and "Continue".

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"
#include "lang/current_language.h"

#include <string>

namespace pentilay {

// A pick makes the language current at once, so the screen's own texts change with the
// next frame; Continue or Enter moves on. Escape and the title bar's cross do nothing.
void App::show_language_gate(AppFrame& frame) {
    if (gate_languages.empty()) gate_languages = gate_language_list();
    const std::string current = current_language_code();
    LanguageGateAnswer answer;
    show_modal_frame(modal_frame_look(ModalWindow::LanguageGate, frame),
                     [&](float width) { answer = draw_language_gate(gate_languages, current, width); });
    if (enter_pressed()) answer.proceed = true;
    answer_language_gate(answer);
}

} // namespace pentilay
