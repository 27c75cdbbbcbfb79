// The window's own title bar: the logo, the product name, and the minimise, maximise
// and close buttons; a drag moves the window, a double click maximises it.

#include "app/app.h"

namespace pentilay {

namespace {

PanelSpec title_bar_panel(const ThemePalette& palette) { return {"titlebar", 32.0f, palette.bg, {}}; }

} // namespace

void App::show_title_bar(AppFrame& frame) {
    frame.layout.top(title_bar_panel(frame.palette), [] {});
}

} // namespace pentilay
