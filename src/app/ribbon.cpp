// The ribbon's tab row and its buttons, and the commands they return (ribbon_command.h).
// The ribbon holds the settings lock while it draws the "PLAYBACK" and "OPTIONS" groups;
// its command is carried out after that lock is released.

#include "app/app.h"

namespace pentilay {

namespace {

PanelSpec tabs_panel(const ThemePalette& palette) { return {"tabs", 32.0f, palette.bg, {8, 8, 0, 0}}; }
PanelSpec ribbon_panel(const ThemePalette& palette) { return {"ribbon", 96.0f, palette.surface_low, {10, 10, 6, 4}}; }

} // namespace

void App::show_ribbon_tabs(AppFrame& frame) {
    frame.layout.top(tabs_panel(frame.palette), [] {});
}

void App::show_ribbon(AppFrame& frame) {
    std::optional<RibbonCommand> command;
    frame.layout.top(ribbon_panel(frame.palette), [] {});
    if (command) run_ribbon_command(*command);
}

void App::run_ribbon_command(const RibbonCommand& command) { (void)command; }

} // namespace pentilay
