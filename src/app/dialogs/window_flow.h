#pragma once
// What the App's modal windows share besides their frame: the open flags, the look of
// a window in this frame and the keys that may close it.

#include "app/app.h"
#include "app/dialogs/modal_frame.h"
#include "app/modal_rules.h"

#include <vector>

namespace pentilay {

// The open flags and the two first-start settings (read under the settings lock).
ModalFlags modal_flags(const App& app);

// The window's look on this frame's screen.
ModalFrameLook modal_frame_look(ModalWindow window, const AppFrame& frame);

// Escape and Enter of this frame, with what decides whether they close `window`; a
// window below another one sees neither.
CloseKeyContext close_key_context(const App& app, const AppFrame& frame, ModalWindow window);

// The first-start screen's languages: the installed ones (English first), then the
// built-in ones not installed yet, every row after English sorted by name.
std::vector<LanguageEntry> gate_language_list();

} // namespace pentilay
