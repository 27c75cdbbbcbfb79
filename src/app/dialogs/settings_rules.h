#pragma once
// What the Settings and Shortcuts windows decide, apart from their drawing: the theme
// presets, the rows of the Shortcuts window, when two shortcuts clash, and the default
// shortcuts.

#include "keys/key_codes.h"
#include "model/settings.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace pentilay {

// ---------------------------------------------------------------------------------
// Theme presets

struct ThemePreset {
    std::string_view name; // English, marked for translation
    Rgb background;
};

// Light #F3F4F6, Dark #202125, Black #000000, in the order the window shows them.
const std::array<ThemePreset, 3>& theme_presets();

// A preset is selected only when the background is exactly its colour: a background
// the user picked by hand selects none.
constexpr bool preset_selected(const ThemePreset& preset, const Rgb& background) {
    return preset.background == background;
}

// ---------------------------------------------------------------------------------
// Shortcuts

inline constexpr std::size_t shortcut_count = 4; // record, play, stop, capture

// The row names in slot order (0 record, 1 play, 2 stop, 3 capture), English, marked
// for translation.
std::string_view shortcut_row_name(std::size_t slot);

// The shortcut's non-zero extra keys and its main key, sorted ascending (not
// normalised: left Ctrl as a key is not Ctrl as a flag).
KeyList shortcut_keys(const Hotkey& hotkey);

// Both enabled, the same keys and the same Ctrl, Alt, Shift and Windows flags.
bool same_shortcut(const Hotkey& a, const Hotkey& b);

// Whether record, play and stop hold a clash among themselves: (record, play),
// (record, stop) and (play, stop). The capture shortcut is only used while the action
// editor captures a position, so it may share keys with the others.
bool shortcuts_clash(const Hotkeys& hotkeys);

// F8, F9, F10 and Alt+C, all enabled.
Hotkeys default_shortcuts();

} // namespace pentilay
