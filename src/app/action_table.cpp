// The action table in the central panel: one row per action. The rows are drawn under
// the action-list lock; the row commands they return are carried out after it.

#include "app/app.h"

namespace pentilay {

namespace {

PanelSpec central_panel(const ThemePalette& palette) {
    return {"central_panel", std::nullopt, palette.bg, {8, 8, 12, 6}};
}

} // namespace

void App::show_action_table(AppFrame& frame) {
    frame.layout.central(central_panel(frame.palette), [] {});
}

} // namespace pentilay
