// The main window's own keyboard shortcuts (window_shortcuts.h): undo and redo, save,
// open, new, and the selected row's delete, duplicate, edit and moves. Called by the
// frame only while nothing runs.

#include "app/app.h"
#include "app/dialogs/window_flow.h"
#include "app/window_shortcuts.h"

#include <imgui.h>

#include <vector>

namespace pentilay {

namespace {

// This frame's presses of the keys the shortcuts use, a held key's repeats included,
// each with the modifiers held.
std::vector<KeyPress> frame_presses() {
    const ImGuiIO& io = ImGui::GetIO();
    std::vector<KeyPress> presses;
    for (const VirtualKey key : window_shortcut_keys())
        if (ImGui::IsKeyPressed(key, true)) presses.push_back({key, io.KeyCtrl, io.KeyShift, io.KeyAlt});
    return presses;
}

constexpr VirtualKey vk_enter = 13;

// Dear ImGui 1.86 has no owner for a key: a press already counted for a frame is one
// whose down time has begun.
void consume_key_press(VirtualKey key) {
    ImGuiIO& io = ImGui::GetIO();
    if (io.KeysDownDuration[key] == 0.0f) io.KeysDownDuration[key] = 1e-6f;
}

} // namespace

void App::handle_window_shortcuts(AppFrame& frame) {
    const ModalFlags flags = modal_flags(*this);
    const ShortcutBlockers blockers{frame.recording,
                                    frame.playing,
                                    frame.text_focus,
                                    editor.has_value(),
                                    dialog_window_open(flags),
                                    flags.notice,
                                    first_start_screen_due(flags)};
    for (const WindowCommand command : route_window_shortcuts(frame_presses(), blockers)) {
        // A run may have started since the frame read the flags (a global shortcut).
        if (needs_idle_recheck(command) && (engine->recording.load() || engine->playing.load())) continue;
        switch (command) {
        case WindowCommand::Undo: undo_redo(UndoOrRedo::Undo); break;
        case WindowCommand::Redo: undo_redo(UndoOrRedo::Redo); break;
        case WindowCommand::SaveAs: save_macro(true); break;
        case WindowCommand::DeleteSelected:
            if (selected) delete_action(*selected);
            break;
        case WindowCommand::DuplicateSelected:
            if (selected) duplicate_action(*selected);
            break;
        case WindowCommand::EditSelected:
            if (selected) {
                edit_action(*selected);
                // The editor drawn later in this frame takes Enter as its Apply: the
                // press that opened it is spent here.
                if (editor) consume_key_press(vk_enter);
            }
            break;
        case WindowCommand::SelectUp:
        case WindowCommand::SelectDown: {
            // Read for each arrow: a Delete or a Duplicate of this frame changed it.
            const std::size_t length = list_length();
            if (length == 0) break;
            selected = command == WindowCommand::SelectUp ? selection_after_up(selected, length)
                                                          : selection_after_down(selected, length);
            scroll_to_selected = true;
            break;
        }
        case WindowCommand::Save: save_macro(false); break;
        case WindowCommand::Open: open_dialog(); break;
        case WindowCommand::NewMacro: new_macro(); break;
        }
    }
}

} // namespace pentilay
