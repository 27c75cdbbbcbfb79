#pragma once
// Key-edit mode and the key-macros window's changes to the Engine: opening a key's
// macro in the main window, the banner's Apply and Cancel, the two add requests, and
// the working copy of the key macros with its write-back.
//
// While the mode is on, the Engine's action list holds the key's macro and its current
// file is empty; the user's own list and file wait in `key_edit`. Each transition moves
// all three, and the key macros on Apply, inside one nested loan of their locks in the
// Engine's lock order (actions -> current_file -> key_macros -> key_edit), so an
// `Engine::snapshot` on another thread (a Quit from the instance listener) sees either
// the state before or the state after, and never the key's list in the main slot
// without the key edit that holds the user's own macro. Every transition is refused
// while a recording or a run holds the run claim: a recording that started on the
// user's macro would end in the key's, or the reverse.
//
//   state      request                      result
//   Normal     enter_key_edit (idle)        Key edit: the slot's list (or an empty
//                                           one) shown, the user's list and file aside
//   Normal     enter_key_edit (busy)        nothing
//   Key edit   enter_key_edit               nothing
//   Key edit   end_key_edit Apply (idle)    Normal; a non-empty list stored in the key
//                                           macro, its index republished for the hook
//   Key edit   end_key_edit Cancel (idle)   Normal, after "Yes" when the list is not
//                                           empty; the edited list dropped
//   Key edit   end_key_edit (busy)          nothing
//
// Everything here runs on the UI thread, which is the only writer of `key_edit`.

#include "engine/engine.h"
#include "keys/key_codes.h"
#include "model/key_macros.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pentilay {

// What the App does after a transition that happened (all false when nothing did). The
// status line is already set on the Engine.
struct KeyEditEffects {
    bool changed = false;          // the mode was switched on or off
    bool clear_selection = false;  // the table's selection
    bool show_record_tab = false;  // ribbon_tab := 1, "Record and edit"
    bool close_key_macros = false; // key_macros_open := false
    // App::reset_history now, with `key_edit_seen` set to the new mode, so that no
    // undo step ever holds the other macro's list.
    bool reset_history = false;
    friend bool operator==(const KeyEditEffects&, const KeyEditEffects&) = default;
};

// The key-macros window's request to open a key's macro: the selection's keys, and the
// index of one of its key macro's macros, or none for a new macro.
struct KeyEditRequest {
    KeyList keys;
    std::optional<std::size_t> slot;
};

// Opens the request's macro in the main window: a copy of the slot's actions when the
// key macro and the slot exist, otherwise an empty list. Status "Macro of {}: record it
// or add actions, then click Apply.". Nothing when a key edit is open or a run is on.
KeyEditEffects enter_key_edit(Engine& engine, const KeyEditRequest& request);

enum class KeyEditEnd : std::uint8_t { Apply, Cancel };

// A Yes/No question on the UI thread (the caller's message box); true for Yes. Called
// with no Engine lock held.
using AskYesNo = std::function<bool(std::string_view question)>;

// The banner's result. Cancel with a non-empty list first asks "Cancel? The changes made
// to this key's macro will be lost." and does nothing on No. Then the user's list and
// file come back; Apply stores a non-empty list into the key edit's slot when the key
// macro still holds it, else adds it as a new macro named "Macro {n}" (n = the key's
// macros + 1), creating the key macro (mode Next) when there is none. Status:
//   Apply, list not empty   "Macro applied to the key {}: {} action(s)"
//   Apply, list empty       "Nothing applied to the key {}: the list was empty"
//   Cancel                  "Cancelled: your macro is back"
KeyEditEffects end_key_edit(Engine& engine, KeyEditEnd end, const AskYesNo& ask);

// =================================================================================
// The add requests (on the window's working copy; none = not offered, the selection
// has no key other than a modifier)

// "Add the current macro": a copy of the main window's list, named after the current
// file's last component or "current macro". The notice to show.
std::optional<std::string> add_current_macro(const Engine& engine, KeyMacros& edited,
                                             std::span<const VirtualKey> picked_keys);

// "Add a macro file…" with the file the caller's open dialog chose ("Open a macro",
// filter "Pentilay macro": ptl, json). A file that cannot be read changes nothing and
// gives "Could not open this file:\n{}".
std::optional<std::string> add_macro_file(KeyMacros& edited, std::span<const VirtualKey> picked_keys,
                                          const std::filesystem::path& file);

// =================================================================================
// The working copy

// What the key-macros window edits in one frame: a copy of the Engine's key macros,
// the compact JSON text of what was copied, and each copied key macro's keys and
// `turn` (its macros left out), which tell a turn the window set from a copied one.
struct KeyMacrosCopy {
    KeyMacros edited;
    std::string copied_json;
    std::vector<KeyMacro> copied_turns;
};

// The key macros' compact JSON text (what the state file holds), `turn` aside.
std::string key_macros_json_text(const KeyMacros& key_macros);

KeyMacrosCopy copy_key_macros(const Engine& engine);

// Stores the edited copy when its JSON text differs from the copied one, and in the
// same locked step publishes its index for the keyboard hook, so a press after this
// call already plays the new state and the hook never matches against a half edit.
// A key macro whose `turn` the window left as copied takes the live turn of the one
// with the same keys, which presses may have moved on since the copy; a turn the
// window set (a move, a removal or a new mode starts it again) stands. Answers
// whether it stored.
bool write_back_key_macros(Engine& engine, KeyMacrosCopy copy);

} // namespace pentilay
