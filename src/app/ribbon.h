#pragma once
// The ribbon: the row of four tabs and, under it, the large buttons of the selected tab.
//
//   tab                 content, left to right ("|" is a separator)
//   0 File              New  Open  Save  Save as | Recent [| Install on this PC]
//   1 Record and edit   Play  Record  Stop | ADD ACTION | Undo  Redo  Delete all
//   2 Playback          Play  Stop | PLAYBACK | OPTIONS
//   3 Other             Shortcuts  Key macros  Language  Settings  About
//
// A click yields one RibbonCommand (ribbon_command.h); when two would come in one frame,
// the later one in drawing order wins. The ribbon changes nothing itself except the
// playback settings of the PLAYBACK and OPTIONS groups, which it edits in place in the
// Engine's settings: it holds the settings lock while it draws those two groups, so the
// caller carries the command out after draw_ribbon_content has returned. Which buttons
// are enabled is ribbon_rules.h's.

#include "app/ribbon_command.h"
#include "app/ribbon_rules.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

namespace pentilay {

class Engine;

// What the frame hands the ribbon besides the Engine and the tab.
struct RibbonInputs {
    RibbonState state;
    std::span<const std::filesystem::path> recent; // a copy of the recent-files setting
};

// The four tabs, 2 apart; a click selects one (0 File, 1 Record and edit, 2 Playback,
// 3 Other).
void draw_ribbon_tabs(std::uint8_t& tab);

// The buttons of `tab` in the current window; the command of the clicked button or menu
// row, if any. The Playback tab takes the Engine's settings lock while it draws.
std::optional<RibbonCommand> draw_ribbon_content(Engine& engine, std::uint8_t tab, const RibbonInputs& inputs);

// The rows of the Recent menu: one per path, named by its file name, with a remove
// button at the right. A click on that button keeps the menu open, a click elsewhere on
// the row closes it.
struct RecentChoice {
    enum class Kind : std::uint8_t { Open, Remove };
    std::size_t index = 0;
    Kind kind = Kind::Open;
};
std::optional<RecentChoice> draw_recent_menu(std::span<const std::filesystem::path> recent);

} // namespace pentilay
