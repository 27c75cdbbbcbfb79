#pragma once
// The ribbon's groups: ADD ACTION on the "Record and edit" tab, PLAYBACK and OPTIONS on
// the "Playback" tab. Each is laid out top down and ends with its caption.

#include "app/ribbon_command.h"
#include "model/settings.h"

#include <optional>

namespace pentilay {

// Five buttons (Mouse, Text/key, Wait, Detect, Misc), all enabled when `enabled`;
// a chosen menu row or the Wait button yields AddAction with the new action's editor
// state, or AddLoop for Misc > Loop.
std::optional<RibbonCommand> draw_add_action_group(bool enabled);

// These edit `settings` in place; the caller holds the settings lock around both. A
// stored repeat of 0 becomes 1 as soon as its row is drawn.
void draw_playback_group(Settings& settings);
void draw_options_group(Settings& settings);

} // namespace pentilay
