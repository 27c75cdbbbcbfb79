// The first-start terms screen: Accept, or Decline and the question to quit.

#include "app/app.h"
#include "app/dialogs/window_contents.h"
#include "app/dialogs/window_flow.h"

namespace pentilay {

// Escape does nothing here; the title bar's cross is a Decline.
void App::show_terms_gate(AppFrame& frame) {
    const float text_height = terms_text_height(ModalWindow::TermsGate, frame.screen.GetHeight());
    TermsGateAnswer answer = TermsGateAnswer::None;
    const bool close = show_modal_frame(modal_frame_look(ModalWindow::TermsGate, frame),
                                        [&](float width) { answer = draw_terms_gate(width, text_height); });
    answer_terms_gate(close ? TermsGateAnswer::Decline : answer);
}

} // namespace pentilay
