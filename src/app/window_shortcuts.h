#pragma once
// The main window's own keyboard shortcuts: which command each key press asks for.
//
// These are unrelated to the global record, play, stop and capture shortcuts, which the
// keyboard hook and the shortcut poller answer. The router only decides; the frame
// carries the commands out in the order given:
//
//   Ctrl+Z                undo           Ctrl+S    save
//   Ctrl+Shift+Z, Ctrl+Y  redo           Ctrl+O    open a macro file
//   Ctrl+Shift+S          save as        Ctrl+N    new macro
//   Delete                delete the selected action
//   Ctrl+D                duplicate the selected action
//   Enter                 edit the selected action
//   Up, Down              move the selection and scroll to it
//
// Each press is taken by the first test that matches it, in this order: Ctrl+Shift+S,
// Ctrl+Shift+Z, Ctrl+Z, Ctrl+Y, then Delete, Up, Down, Ctrl+D, Ctrl+S, Ctrl+O, Ctrl+N,
// Enter. A test for Ctrl plus a key accepts Shift or Alt held as well, so the Ctrl+Shift
// tests come first: Ctrl+Shift+Z must not also undo, Ctrl+Shift+S must not also save. A
// test without Ctrl refuses a press made with Ctrl held. A held key's auto-repeats are
// presses of their own (a held Down walks down the list); several presses of one
// shortcut in one frame still ask for its command once.

#include "keys/key_codes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace pentilay {

// One key press of the frame (auto-repeats included) with the modifiers held with it.
struct KeyPress {
    VirtualKey key = 0;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// What keeps the window's shortcuts off this frame; all must be false for them to work.
struct ShortcutBlockers {
    bool recording = false;
    bool playing = false;
    bool text_focus = false;   // a text field has the keyboard focus
    bool editor_open = false;  // the action editor
    bool window_open = false;  // Settings, Shortcuts, Language, Key macros, About or terms of use
    bool notice_shown = false;
    bool gate_due = false;     // a first-start screen (language or terms) is due
};

bool window_shortcuts_on(const ShortcutBlockers& blockers);

// The keys the shortcuts use (Z, Y, S, D, O, N, Delete, Up, Down, Enter): the frame
// gathers the presses of these.
std::span<const VirtualKey> window_shortcut_keys();

// In the order they are carried out.
enum class WindowCommand : std::uint8_t {
    Undo,
    Redo,
    SaveAs,
    DeleteSelected,    // App::delete_action on the selected row; nothing without one
    DuplicateSelected, // App::duplicate_action on the selected row
    EditSelected,      // App::edit_action on the selected row
    SelectUp,          // selection_after_up in the list as it is now, then scroll to it
    SelectDown,        // selection_after_down in the list as it is now, then scroll to it
    Save,
    Open,
    NewMacro,
};

// Whether the frame reads `recording` and `playing` again before carrying it out: the
// commands that change the list or save it as a new file, which a run that began since
// the frame read them must not meet.
constexpr bool needs_idle_recheck(WindowCommand command) {
    switch (command) {
    case WindowCommand::Undo:
    case WindowCommand::Redo:
    case WindowCommand::SaveAs:
    case WindowCommand::DeleteSelected:
    case WindowCommand::DuplicateSelected:
    case WindowCommand::Open:
    case WindowCommand::NewMacro: return true;
    case WindowCommand::EditSelected:
    case WindowCommand::SelectUp:
    case WindowCommand::SelectDown:
    case WindowCommand::Save: return false;
    }
    return false;
}

// The commands that this frame's presses ask for, in the order to carry them out;
// nothing while a blocker holds.
std::vector<WindowCommand> route_window_shortcuts(std::span<const KeyPress> presses,
                                                  const ShortcutBlockers& blockers);

// The row selected after Up or Down in a list of `length` rows; a list without rows
// leaves the selection as it is.
std::optional<std::size_t> selection_after_up(std::optional<std::size_t> selected, std::size_t length);
std::optional<std::size_t> selection_after_down(std::optional<std::size_t> selected, std::size_t length);

} // namespace pentilay
