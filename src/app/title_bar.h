#pragma once
// The window's own title bar (the window has no system frame): the logo, the product
// name in two colours, and at the right end the minimise, maximise/restore and close
// buttons, each 46 x 32, no rounding.
//
//   pointer on              does
//   the bar, double click   ToggleMaximized
//   the bar, drag           Move (a system move; the window system owns the pointer)
//   a button, click         Minimize, ToggleMaximized or Close (the close request)
//
// On Windows the window host answers the system's hit test over `caption` itself, so
// that the system moves and snaps the window: presses there never reach the bar. The
// frame publishes the caption only while nothing lies over the bar; the bar's own
// double click and drag handle the rest (and every press in headless tests).

#include "app/color.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <optional>
#include <string_view>

namespace pentilay {

enum class TitleBarCommand : std::uint8_t { Move, ToggleMaximized, Minimize, Close };

struct TitleBar {
    std::optional<TitleBarCommand> command; // what the user asked for in this frame
    ImRect caption;                          // the bar without its three buttons
};

// The label each button reports to the item hooks (not drawn): position 0 is the close
// button at the right end, 1 maximise or restore, 2 minimise.
std::string_view title_bar_button_name(int position);

// Draws the bar over `area` in the current window: the "logo" texture when there is
// one, the name, and the buttons.
TitleBar draw_title_bar(const ImRect& area, bool maximized, ImTextureID logo);

} // namespace pentilay
