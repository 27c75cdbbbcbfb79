#pragma once
// The frame's settings sync: what moves between the settings and the Engine (and the
// process-wide switches of the widgets) at the end of every frame, under the settings
// lock (the keypad keys are polled before it is taken):
//
//   numeric keypad   a keypad key seen down (96..111 but 108)  -> Engine numpad_seen
//                    Engine numpad_seen                        -> settings numpad_seen (saved)
//                    the keyboards' toggle (numpad_toggled)    -> settings numpad := numpad_shown
//                    settings numpad (none: numpad_seen)       -> numpad_shown
//   help texts       not settings hide_hints                   -> show_help_texts
//   shortcuts        settings hotkeys, when one differs        -> Engine hotkeys (hook, poller)

#include "engine/engine.h"

namespace pentilay {

void sync_settings_with_engine(Engine& engine);

} // namespace pentilay
