// The first-start terms screen: Accept, or Decline and the question to quit.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/terms_view.h"
#include "lang/tr.h"

#include <optional>

namespace pentilay {
namespace {

enum class TermsAnswer : std::uint8_t { Accept, Decline };

const ImVec2 primary_minimum{110, 30};

std::optional<TermsAnswer> draw_terms_buttons() {
    std::optional<TermsAnswer> answer;
    ButtonRow row;
    const std::string_view accept = tr("Accept");
    row.place(accept, primary_minimum);
    if (dialog_button(accept, DialogButtonKind::Primary, primary_minimum).clicked) answer = TermsAnswer::Accept;
    const std::string_view decline = tr("Decline");
    row.place(decline);
    if (dialog_button(decline).clicked) answer = TermsAnswer::Decline;
    row.end();
    return answer;
}

std::optional<TermsAnswer> draw_terms_gate(float width, float text_height) {
    std::optional<TermsAnswer> answer;
    dialog_body(width, [&] {
        dialog_text(tr("Please read and accept the terms of use to use Pentilay."), TextFont{FontFamily::Proportional, 14},
                    current_palette().text);
        vertical_space(4);
        boxed_frame(text_height);
        vertical_space(8);
        answer = draw_terms_buttons();
    });
    return answer;
}

} // namespace

void App::show_terms_gate(AppFrame& frame) {
    std::optional<TermsAnswer> answer;
    const float text_height = terms_text_height(ModalWindow::TermsGate, frame.screen.GetHeight());
    const bool close_clicked = draw_dialog(ModalWindow::TermsGate, frame,
                                           [&](float width) { answer = draw_terms_gate(width, text_height); });
    if (close_clicked) answer = TermsAnswer::Decline;
    if (!answer) return;
    switch (*answer) {
    case TermsAnswer::Accept:
        engine->settings.with_locked([](Settings& settings) { settings.terms_accepted = kAcceptedTerms; });
        break;
    case TermsAnswer::Decline:
        if (services.message_box(tr("Pentilay cannot be used without accepting the terms of use. Quit Pentilay?"),
                                 MessageKind::Question)) {
            quit();
        }
        break;
    }
}

} // namespace pentilay
