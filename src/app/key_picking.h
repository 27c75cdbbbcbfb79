#pragma once
// Turning pressed keys into choices: a finished shortcut assignment in the Shortcuts
// window, and the key set picked in the key-macros window.
//
// Both read the physical key state (the keyboard hook may swallow keys before the GUI
// toolkit sees them): the assignment through the Engine's key capture, which delivers
// the keys in first-press order once all are up again; the pick by polling every key
// while the key-macros window is in front.

#include "keys/key_codes.h"
#include "model/settings.h"
#include "platform/platform.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pentilay {

// ---------------------------------------------------------------------------------
// Shortcut assignment

enum class AssignmentOutcome : std::uint8_t {
    Cancelled,     // Escape alone: the shortcut stays as it was
    OnlyModifiers, // no main key: the shortcut stays, the hint `only_modifiers_hint` shows
    Assigned,      // `hotkey` replaces the shortcut; the hint is cleared
};

struct FinishedAssignment {
    AssignmentOutcome outcome = AssignmentOutcome::Cancelled;
    Hotkey hotkey; // when Assigned
};

// The captured keys in first-press order become a shortcut: the main key is the last
// key that is not a modifier, the extra keys the first three other non-modifiers (0 in
// empty places), the modifiers any left, right or generic Ctrl, Alt, Shift or Windows
// key of the list. The shortcut is enabled.
FinishedAssignment finish_shortcut_assignment(std::span<const VirtualKey> captured);

// "Choose a key (not only Ctrl, Alt or Shift).", translated.
std::string_view only_modifiers_hint();

// The shortcut that `assigning_shortcut` names: 0 record, 1 play, 2 stop, 3 capture.
Hotkey& assigned_shortcut(Hotkeys& hotkeys, std::size_t index);

// ---------------------------------------------------------------------------------
// Key-macros pick

// `picked` is the set the window shows; `held` the keys down at the last poll.
struct KeyPickState {
    KeyList picked;
    KeyList held;
};

// Whether the window picks keys this frame: the key-macro switch of its edited copy is
// on, no key's macro is open in the main window, no text field has the focus and a
// window of this process is in front.
struct KeyPickConditions {
    bool key_macros_on = false;
    bool key_edit_open = false;
    bool text_focus = false;
    bool own_window_foreground = false;
};

enum class KeyPickPoll : std::uint8_t {
    Off,     // not picking: `held` was emptied
    Polled,  // nothing new; poll again after 50 ms
    NewKeys, // keys were added to `picked`; clear the window's notice, poll again after 50 ms
};

// One poll of the keys 8 to 254 as `is_recordable_key_down` sees them. A key that is new
// since the last poll is added to `picked` (a left or right Shift, Ctrl or left Alt as
// the generic key, a key equal to one already picked after `normalize_vk` not again); a
// new key while nothing was held starts a new set.
KeyPickPoll poll_key_pick(KeyPickState& state, const KeyPickConditions& conditions, const Platform& platform);

} // namespace pentilay
