// The terms of use, opened from the About window or the ribbon.

#include "app/app.h"
#include "app/dialogs/dialog_host.h"
#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/terms_view.h"
#include "lang/tr.h"

namespace pentilay {
namespace {

// True when "Close" was clicked.
bool draw_terms_viewer(float width, float text_height) {
    bool close = false;
    dialog_body(width, [&] {
        boxed_frame(text_height);
        vertical_space(8);
        ButtonRow row;
        row.place(tr("Close"));
        modal_close_button(close);
        row.end();
    });
    return close;
}

} // namespace

void App::show_terms_window(AppFrame& frame) {
    bool close = false;
    const float text_height = terms_text_height(ModalWindow::TermsView, frame.screen.GetHeight());
    const bool close_clicked = draw_dialog(ModalWindow::TermsView, frame,
                                           [&](float width) { close = draw_terms_viewer(width, text_height); });
    if (close || close_clicked) {
        terms_open = false;
        // Opened from the About window: the user goes back there.
        if (std::exchange(terms_from_about, false)) about_open = true;
    }
}

} // namespace pentilay
