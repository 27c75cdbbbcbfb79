#pragma once
// What lies inside the action editor's modal frame, every frame: the body (one form per
// state, and per kind for a whole Action), the red error line, a rule and the bottom
// buttons. editor_window.cpp hosts it: it feeds the captures in before and carries out
// the result and the body's requests after.
//
//   draw_action_editor_window
//     content narrowed to the width - 36
//     the body, inside a scroll area of at most `max_height` for an Image action
//       draw_action_editor: by state, the forms of editor_forms.h / detection_forms.h
//     error_line in red, a rule, then "Cancel" at the right edge and the primary
//     button left of it (draw_editor_buttons)

#include "app/editor_hosting.h"
#include "app/editor_state.h"

#include <string_view>

namespace pentilay {

class App;

// What the body asks the frame to do once drawing is over (it blocks).
struct EditorBodyRequests {
    bool browse_run_target = false; // "Browse…" of the Run form
};

// The body for the editor's state; edits the state (and the engine flags its forms
// own) in place.
EditorBodyRequests draw_action_editor(App& app, ActionEditor& editor);

// The window's content. `result` is set to Cancel or Apply when a bottom button is
// clicked and left as it is otherwise.
EditorBodyRequests draw_action_editor_window(App& app, float width, bool use_scroll_area, float max_height,
                                             ActionEditor& editor, EditorResult& result, std::string_view primary);

// "Cancel" at the right edge, the primary button (white on the accent) left of it.
void draw_editor_buttons(EditorResult& result, std::string_view primary);

} // namespace pentilay
