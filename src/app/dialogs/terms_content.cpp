// The contents of the terms window and of the first-start terms screen, both around the
// boxed terms text (terms_view.h).

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/terms_view.h"
#include "app/dialogs/window_contents.h"
#include "lang/tr.h"

namespace pentilay {

// The flag starts false in each call, so the answer is true only in a frame where close_row sets
// it; closing the window is left to the caller.
bool draw_terms_viewer(float width, float text_height) {
    bool close = false;
    dialog_body(width, [&] {
        boxed_frame(text_height);
        vertical_space(8);
        close_row(close);
    });
    return close;
}

namespace {

const ImVec2 primary_minimum{110, 30};

TermsGateAnswer draw_terms_buttons() {
    TermsGateAnswer answer = TermsGateAnswer::None;
    ButtonRow row;
    const std::string_view accept = tr("Accept");
    // The row gets the same label and minimum size as the button drawn next, so the two calls must
    // change together.
    row.place(accept, primary_minimum);
    if (dialog_button(accept, DialogButtonKind::Primary, primary_minimum).clicked) answer = TermsGateAnswer::Accept;
    const std::string_view decline = tr("Decline");
    row.place(decline);
    if (dialog_button(decline).clicked) answer = TermsGateAnswer::Decline;
    row.end();
    return answer;
}

} // namespace

// The answer leaves the callback through the captured local, so dialog_body has to run it before
// returning. A frame without a click answers None.
TermsGateAnswer draw_terms_gate(float width, float text_height) {
    TermsGateAnswer answer = TermsGateAnswer::None;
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

} // namespace pentilay
