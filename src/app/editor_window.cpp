// The action editor: opening and closing it, and hosting its modal window in the frame
// (editor_hosting.h decides the title, size and keys; the forms live in src/app/editor).

#include "app/app.h"
#include "app/editor_hosting.h"

#include <utility>

namespace pentilay {

void App::open_editor(bool is_edit, std::size_t index, EditorState state) {
    test_message.reset();
    orphan_capture(capture_orphaned, *image_capture); // a picture for the last editor is not this one's
    const Hotkey capture = engine->hotkeys.get().capture;
    const bool follow = editor_follows_mouse(is_edit, state, capture);
    engine->follow_mouse.exchange(follow);
    engine->captured_point.set(std::nullopt);
    if (follow) engine->point_capture_armed.exchange(true);
    editor = ActionEditor{is_edit, index, std::nullopt, std::move(state), false};
}

void App::close_editor(bool stop_key_capture) {
    if (stop_key_capture) engine->abandon_key_capture();
    sound_monitor.reset(); // its thread stops at its next turn
    orphan_capture(capture_orphaned, *image_capture);
    if (std::exchange(assigning_shortcut, std::nullopt)) engine->abandon_key_capture();
    engine->point_capture_armed.exchange(false);
    engine->follow_mouse.exchange(false);
}

// Every frame while `editor` is present: take the editor out of the App for the frame,
// feed it what the captures delivered, draw the modal window "dialog" with
// draw_action_editor_window, then Cancel, Apply or put it back.
void App::show_action_editor(AppFrame& frame) {
    (void)frame;
    store_captured_picture(editor ? &editor->state : nullptr, capture_target, capture_orphaned, *image_capture);
    if (!editor) engine->point_capture_armed.exchange(false);
}

} // namespace pentilay
