#pragma once
// A modal window as the dialogs draw it for now: the dimmed layer, the window centred
// on the screen, its title bar and the content. Each window calls it in one place, so
// the frame with placement and keys can take its place with a one-line change.

#include "app/app.h"
#include "app/modal_rules.h"

#include <functional>

namespace pentilay {

// Draws `window` over the screen of `frame`; `content` gets the content width (the
// window's width − 36). True when the title bar's close button was clicked.
bool draw_dialog(ModalWindow window, const AppFrame& frame, const std::function<void(float)>& content);

} // namespace pentilay
