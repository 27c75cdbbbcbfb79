#pragma once
// The names of keys and key combinations as the user reads them.
//
// Named keys (Enter, Left Ctrl, Num /...) are translated; letters, digits and F1 to
// F24 are not; any other key is named by the character the current keyboard layout
// puts on it, asked through the platform seam, so that an OEM key reads "É" on a
// layout that has É there and ";" on a US layout.

#include "keys/key_codes.h"
#include "platform/platform.h"

#include <span>
#include <string>

namespace pentilay {

// The display name of one key (see key_names.cpp for the rules).
std::string key_name(const Platform& platform, VirtualKey key);

// The modifier flags of a shortcut, as `Hotkey` holds them.
struct HotkeyModifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool win = false;
};

// What `Hotkey::display_text` shows: "Ctrl", "Alt", "Shift" (translated) and "Win"
// for the flags that are set, then each non-zero extra key in its place order, then
// the main key, joined by " + ". For example: Ctrl + Shift + A + F5.
std::string hotkey_display_text(const Platform& platform, VirtualKey main_key, HotkeyModifiers modifiers,
                                std::span<const VirtualKey> extra_keys);

// A key list with its modifiers first (each group in its own order), joined by " + ".
std::string key_list_text(const Platform& platform, std::span<const VirtualKey> keys);

} // namespace pentilay
