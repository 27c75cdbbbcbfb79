#pragma once
// The key-macros window's content: the "Key macros are active" switch, the on-screen
// keyboard "kmkbd" with the keys that carry a macro, the legend, the "Your key macros:"
// buttons, and the panel of the selected key combination with its macros, its play
// mode, its pass-through switch and the add buttons.
//
// The content edits what it is given in place (the frame's working copy of the key
// macros, the App's selection and message line) and reports the rest as requests, which
// the frame carries out after drawing (dialogs/key_macros.cpp): opening a key's macro in
// the main window, adding the main window's macro or a macro file, closing. The rows'
// moves and removals are applied to the copy right after the rows, within the frame
// that drew them, so the rows never draw a list that a click has just changed.
//
//   draw_key_macros_window
//     checkbox "Key macros are active"
//     draw_key_macro_keyboard     (greyed and deaf while the switch is off)
//     draw_key_legend
//     draw_key_macro_list         (only when there is a key macro)
//     framed panel: draw_selected_key_panel
//       draw_key_selection_line, the shortcut warning,
//       draw_named_macro_row per macro, draw_key_macro_mode, the pass-through checkbox,
//       then apply_row_requests; draw_add_macro_menu; the message line
//     "Close"
//
// UI thread, inside a frame; nothing here locks the Engine.

#include "app/key_edit.h"
#include "app/key_macros_rules.h"
#include "keys/key_codes.h"
#include "model/key_macros.h"
#include "model/settings.h"
#include "platform/platform.h"

#include <optional>
#include <span>

namespace pentilay {

// What the frame hands the window, each frame. The content edits the frame's copy of
// the key macros (`edited`) and the App's selection and result line in place; the App
// writes the copy back when it changed.
struct KeyMacrosWindowView {
    const Platform& platform;
    KeyList& selection;                   // the picked keys, in the order they were added
    KeyMacrosNotice& notice;              // the result line
    std::optional<KeyList> key_edit_keys; // the keys whose macro is open in the main window
    Hotkeys hotkeys;                      // the four global shortcuts, for the window's warnings
};

struct KeyMacrosWindowRequests {
    bool add_current_macro = false; // "Add the current macro" for the selection
    bool add_macro_file = false;    // "Add a macro file…" for the selection
    std::optional<KeyEditRequest> open_in_main_window; // a key's macro (or a new one) to edit
    bool close = false;
};

// The whole content, `width` wide (the window's content width).
KeyMacrosWindowRequests draw_key_macros_window(const KeyMacrosWindowView& view, KeyMacros& edited, float width);

// The keyboard over the available width, identifier "kmkbd": caps coloured by
// key_cap_style, a click toggles the cap's key in the selection (click_key_cap). Caps
// sense nothing while the area is disabled.
void draw_key_macro_keyboard(const Platform& platform, std::span<const VirtualKey> keys_with_macro,
                             KeyList& selection, KeyMacrosNotice& message);

// The colour legend: green "key with a macro", accent "selected".
void draw_key_legend();

} // namespace pentilay
