// The status strip at the bottom: the number of actions, the recording or playing mark,
// the Engine's status line and the macro's duration.

#include "app/app.h"

namespace pentilay {

namespace {

PanelSpec status_panel(const ThemePalette& palette) { return {"status", 24.0f, palette.bg, {10, 10, 0, 0}}; }

} // namespace

void App::show_status_bar(AppFrame& frame) {
    frame.layout.bottom(status_panel(frame.palette), [] {});
}

} // namespace pentilay
