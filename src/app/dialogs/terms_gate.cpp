// The first-start terms screen: Accept, or Decline and the question to quit.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/window_contents.h"
#include "lang/tr.h"

namespace pentilay {

// The title bar's cross is a Decline.
void App::show_terms_gate(AppFrame& frame) {
    const float text_height = terms_text_height(ModalWindow::TermsGate, frame.screen.GetHeight());
    TermsGateAnswer answer = TermsGateAnswer::None;
    const bool close = draw_dialog(ModalWindow::TermsGate, frame,
                                   [&](float width) { answer = draw_terms_gate(width, text_height); });
    switch (close ? TermsGateAnswer::Decline : answer) {
    case TermsGateAnswer::None: break;
    case TermsGateAnswer::Accept:
        engine->settings.with_locked([](Settings& settings) { settings.terms_accepted = kAcceptedTerms; });
        break;
    case TermsGateAnswer::Decline:
        if (services.message_box(tr("Pentilay cannot be used without accepting the terms of use. Quit Pentilay?"),
                                 MessageKind::Question)) {
            quit();
        }
        break;
    }
}

} // namespace pentilay
