// A plain content for the key-macros window until its own arrives: its bottom row. It
// is the function of window_contents.h; the window's own content replaces it here.

#include "app/dialogs/window_contents.h"

#include "app/dialogs/dialog_parts.h"

namespace pentilay {

KeyMacrosWindowRequests draw_key_macros_window(const KeyMacrosWindowView&, KeyMacros&, float width) {
    KeyMacrosWindowRequests requests;
    dialog_body(width, [&] { close_row(requests.close); });
    return requests;
}

} // namespace pentilay
