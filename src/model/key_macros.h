#pragma once
// Key macros: key sets bound to named macros that play when the keys are pressed
// anywhere, and the key macro opened for editing in the main window (KeyEdit).
//
// Key sets are compared as sets of normalised keys (same_key_set: left and right
// Shift, Ctrl, Alt and Windows are one key; order and repeats do not matter) and the
// list is ordered by key_combo_less (fewer keys first, then the lower highest key);
// both are the engine's key-code helpers. Stored key lists stay exactly as given.
//
// The records hold no lock: the live list is guarded by the Engine's key_macros lock,
// which the keyboard hook takes for each key press, so the operations here never block
// and never call out. Their JSON form is key_macros_json.h.

#include "keys/key_codes.h"
#include "model/action.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pentilay {

// Which of a key macro's macros a press plays: the next one in turn, all of them one
// after another, or one chosen at random.
enum class KeyMacroMode : std::uint8_t { Next, All, Random };

struct NamedMacro {
    std::string name;
    ActionList actions;
    friend bool operator==(const NamedMacro&, const NamedMacro&) = default;
};

struct KeyMacro {
    KeyList keys;                  // as given: not normalised, not sorted
    std::vector<NamedMacro> macros;
    KeyMacroMode mode = KeyMacroMode::Next;
    bool pass_through = false;     // the keys keep their normal effect

    // The form older versions stored: one key and one macro. Read, never written;
    // convert_legacy_key_macros moves them into the fields above at start-up.
    std::uint16_t vk = 0;
    std::string name;
    ActionList actions;

    // Run time only, never stored: the next press in mode Next plays macro
    // turn % macros.size(); the controller advances it.
    std::uint64_t turn = 0;

    friend bool operator==(const KeyMacro&, const KeyMacro&) = default;
};

struct KeyMacros {
    bool enabled = true; // "Key macros are active"
    std::vector<KeyMacro> list;
    friend bool operator==(const KeyMacros&, const KeyMacros&) = default;
};

// A key macro open in the main window: the main window's own macro and file are put
// aside until the edit is applied or cancelled.
struct KeyEdit {
    KeyList keys;
    std::optional<std::uint64_t> slot; // index in that key macro's macros; none = a new macro
    ActionList main_actions;
    std::optional<std::filesystem::path> main_file;
    friend bool operator==(const KeyEdit&, const KeyEdit&) = default;
};

// Appends a macro named `name` to the key macro of the key set `keys`. With no such key
// macro, a new one (mode Next, no pass-through) is appended and the list is sorted
// again, stably, by key_combo_less.
void add_to_key_macro(std::vector<KeyMacro>& list, std::span<const VirtualKey> keys, std::string name,
                      ActionList actions);

// The first key macro whose key set is the same set as `keys`; none when there is none.
KeyMacro* find_key_macro(std::vector<KeyMacro>& list, std::span<const VirtualKey> keys);
const KeyMacro* find_key_macro(const std::vector<KeyMacro>& list, std::span<const VirtualKey> keys);

// Removes every key macro of the key set `keys`; the others keep their order.
void remove_key_macros(std::vector<KeyMacro>& list, std::span<const VirtualKey> keys);

// An independent deep copy, `enabled`, `turn` and the older-form fields included.
KeyMacros clone_key_macro_list(const KeyMacros& key_macros);

// Start-up conversion of the older form: a key macro with no keys takes [vk]; older
// macro actions become a first macro named as the older name; then every key macro
// without keys or without macros is dropped. Not re-sorted, keys not normalised.
void convert_legacy_key_macros(std::vector<KeyMacro>& list);

} // namespace pentilay
